// Stresses on the cells of a branch's faces (m^3/s^2): wind at the surface,
// viscous shear between layers and friction on the bed and the walls.
#pragma once

namespace tv {

// Friction factor (dimensionless) of the cell (k, i) with hydraulic radius r
// (m): Chezy from BOTTOM_FRICTION(i), or Manning with the waterbody's MANN.
double FRICTION_FACTOR(double r, int k, int i);

// SHEAR_STRESS_TERM and BOTTOM_FRICTION_TERM of the faces of the branch
// BRANCH_INDEX of the waterbody JW over the loop range.
void STRESS_TERMS();

}  // namespace tv
