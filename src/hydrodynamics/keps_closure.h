// The k-epsilon closure of a water column: turbulent kinetic energy k
// [m^2/s^2] and its dissipation rate epsilon [m^2/s^3] per cell, advanced one
// step, and the vertical eddy viscosity [m^2/s] and diffusivity [m^2/s] of the
// column's interfaces that follow from them. This header also holds what the
// closure with wall functions shares with it: the constants and the last step
// from k and epsilon to viscosity and diffusivity.
#pragma once

namespace tv {

// The closure of segment i of branch BRANCH_INDEX in waterbody JW, surface
// layer KT (all set by the caller): k and epsilon of the column's cells
// (slots 1 and 2 of TURBULENT_KINETIC_ENERGY), CELL_EDDY_VISCOSITY of its
// cells and VERTICAL_EDDY_VISCOSITY and VERTICAL_MIXING_DIFFUSIVITY of its
// interfaces KT..KBOT(i)-1, all at the centre of segment i, with its rows of
// the vertical system as work space. It reads no other column of this step,
// so columns can run side by side, except with macrophytes, whose friction
// works in one shared array. The caller averages the column values onto the
// segment faces.
void KEPS_CLOSURE(int i);

namespace keps {

constexpr double C_MU = 0.09;         // viscosity = C_MU k^2 / epsilon
constexpr double C_1 = 1.44;          // production in the epsilon equation
constexpr double C_2 = 1.92;          // dissipation in the epsilon equation
constexpr double SIGMA[3] = {0.0, 1.0, 1.3};  // Prandtl numbers of k (1) and epsilon (2)

// Friction velocity of the wind at the surface of segment i, m/s, from the
// drag and the 10 m wind of the step and the density of the surface cell.
double surface_friction_velocity(int i, int kt);

// k and epsilon floored over rows kt..kb of column i, the cells' viscosity
// C_MU k^2/epsilon, and the interfaces' viscosity (the mean of the two cells,
// held within [1.4e-6, the waterbody's maximum]) and diffusivity; the bottom
// cell and interface take the molecular floor.
void column_viscosity(int i, int kt, int kb, int jw);

// Slot j (1 k, 2 epsilon) of column i: row k of the vertical system holds its
// present value; the bottom row kb held, then rows kt..kb solved in place.
// The bottom row is written last, so that a column of one cell keeps its bed
// value.
void fixed_row(int k, int i, int j);
void solve_with_fixed_bottom(int i, int kt, int kb, int j);

}  // namespace keps

}  // namespace tv
