// The k-epsilon closure of the column of segment i. k [m^2/s^2] and epsilon
// [m^2/s^3] are fixed at the surface from the wind and the friction of the
// surface layer's overhang, at the bottom from the bed friction velocity
// sqrt(f) |u| (halfway each step), grow by shear production and side-wall
// friction, decay by dissipation and stable stratification, and diffuse
// implicitly in the vertical; the viscosity 0.09 k^2/epsilon of the cells,
// averaged to the interfaces, is the column's vertical eddy viscosity [m^2/s].
#include "hydrodynamics/keps_closure.h"

#include <algorithm>
#include <cmath>

#include "common/constants.h"
#include "common/dimensions.h"
#include "common/model_arrays.h"
#include "common/named_views.h"
#include "common/option_flags.h"
#include "common/run_state.h"
#include "kinetics/macrophyte_friction.h"
#include "numerics/tridiagonal_solve.h"

namespace tv {

namespace keps {

double surface_friction_velocity(int i, int kt) {
  const double w = WIND_SPEED_10M(i);
  return std::sqrt(1.25 * WIND_DRAG_COEFFICIENT(i) * (w * w) / RHO(kt, i));
}

void column_viscosity(int i, int kt, int kb, int jw) {
  // floors of k and epsilon, then the viscosity of each cell
  for (int k = kt; k <= kb; ++k) {
    double& tke = TURBULENT_KINETIC_ENERGY(k, i, 1);
    double& eps = TURBULENT_KINETIC_ENERGY(k, i, 2);
    tke = std::max(tke, MINIMUM_TKE);
    eps = std::max(eps, MINIMUM_DISSIPATION);
    CELL_EDDY_VISCOSITY(k, i) = C_MU * (tke * tke) / eps;
  }
  // the interfaces take the mean of the two cells around them
  for (int k = kt; k <= kb - 1; ++k) {
    double az = 0.5 * (CELL_EDDY_VISCOSITY(k, i) + CELL_EDDY_VISCOSITY(k + 1, i));
    az = std::max(az, MINIMUM_EDDY_VISCOSITY);
    az = std::min(az, MAXIMUM_VERTICAL_EDDY_VISCOSITY(jw));
    VERTICAL_EDDY_VISCOSITY(k, i) = az;
    VERTICAL_MIXING_DIFFUSIVITY(k, i) = std::max(MINIMUM_EDDY_DIFFUSIVITY, 0.14 * az);
  }
  // the bed is no interface of the column
  VERTICAL_EDDY_VISCOSITY(kb, i) = MINIMUM_EDDY_VISCOSITY;
  CELL_EDDY_VISCOSITY(kb, i) = MINIMUM_EDDY_VISCOSITY;
}

void fixed_row(int k, int i, int j) {
  VERTICAL_TRIDIAG_LOWER(k, i) = 0.0;
  VERTICAL_TRIDIAG_UPPER(k, i) = 0.0;
  VERTICAL_TRIDIAG_DIAGONAL(k, i) = 1.0;
  VERTICAL_TRIDIAG_RHS(k, i) = TURBULENT_KINETIC_ENERGY(k, i, j);
}

void solve_with_fixed_bottom(int i, int kt, int kb, int j) {
  fixed_row(kb, i, j);
  TRIDIAGONAL_SOLVE(VERTICAL_TRIDIAG_LOWER.at(1, i), VERTICAL_TRIDIAG_DIAGONAL.at(1, i),
                    VERTICAL_TRIDIAG_UPPER.at(1, i), VERTICAL_TRIDIAG_RHS.at(1, i), kt, kb, NLAYERS,
                    TURBULENT_KINETIC_ENERGY.at(1, i, j));
}

}  // namespace keps

namespace {

double cube(double x) { return x * x * x; }

// Manning friction factor g n^2 / R^(1/3) of cell k of segment i whose flow
// area is `area` and whose wetted length (overhang and both sides) is
// `wetted`, with the plant drag of the cell. A cell with no wetted length
// (a layer narrower than the one below by twice its thickness) has no wall
// to rub on: no friction, rather than the NaN of a negative radius.
double manning_factor(double area, double wetted, int k, int i) {
  if (!(wetted > 0.0)) return 0.0;
  const double hr = area / wetted;
  double n = BOTTOM_FRICTION(i);
  if (MACROPHYTES_ON) {
    const double bed = BOTTOM_FRICTION(i);
    MACROPHYTE_FRICTION(hr, bed, n, k, i);
  }
  return GRAVITY * (n * n) / std::pow(hr, 0.33333333);
}

// Friction factor of the surface layer of segment i: under Manning friction
// from the layer's overhang over the layer below and its two sides (the whole
// bottom width when the surface layer is the bottom layer), else Chezy's g/C^2.
double surface_layer_friction(int i, int kt, int jw) {
  if (MANN(jw)) {
    const double wetted = kt == KBOT(i) ? BATHYMETRY_WIDTH(KTI(i), i) + 2.0 * LAYER_CENTRE_DISTANCE_NEW(kt, i)
                                        : BATHYMETRY_WIDTH(KTI(i), i) - BATHYMETRY_WIDTH(kt + 1, i) +
                                              2.0 * LAYER_CENTRE_DISTANCE_NEW(kt, i);
    return manning_factor(CELL_AREA_NEW(kt, i), wetted, kt, i);
  }
  const double c = BOTTOM_FRICTION(i);
  return c == 0.0 ? 0.0 : GRAVITY / (c * c);
}

}  // namespace

void KEPS_CLOSURE(int i) {
  const int kt = KT, jw = JW;
  const int kb = KBOT(i);
  auto tke = [i](int k) -> double& { return TURBULENT_KINETIC_ENERGY(k, i, 1); };
  auto eps = [i](int k) -> double& { return TURBULENT_KINETIC_ENERGY(k, i, 2); };
  auto ubar = [i](int k) { return 0.5 * (U(k, i) + U(k, i - 1)); };

  // 1-3. friction velocities of the wind and of the surface layer's bottom
  const double us = keps::surface_friction_velocity(i, kt);
  double fric = surface_layer_friction(i, kt, jw);
  const double ub = std::sqrt(fric) * std::fabs(ubar(kt));

  // 4. surface values, scaled by the change of the surface cell's area
  const double a = CELL_AREA(kt, i) / CELL_AREA_NEW(kt, i);
  tke(kt) = 3.33 * (us * us + ub * ub) * a;
  eps(kt) = 5.0 * (cube(us) + cube(ub)) / H1(kt, i) * a;

  // 5. explicit sources of the interior cells
  for (int k = kt + 1; k <= kb - 1; ++k) {
    const double az = VERTICAL_EDDY_VISCOSITY(k, i);
    const double buoy = std::max(0.0, az * GRAVITY * (RHO(k + 1, i) - RHO(k, i)) / (LAYER_HEIGHT(k, jw) * 1000.0));
    const double shear = (ubar(k) - ubar(k + 1)) / (0.5 * LAYER_HEIGHT(k, jw) + 0.5 * LAYER_HEIGHT(k + 1, jw));
    const double prod = az * (shear * shear);
    const double u = std::fabs(ubar(k));
    const double half_width = 0.5 * BATHYMETRY_WIDTH(k, i);
    // the epsilon wall source takes the friction of the layer above
    const double side_eps = 10.0 * std::pow(fric, 1.25) * ((u * u) * (u * u)) / (half_width * half_width);
    if (MANN(jw))
      fric = manning_factor(FULL_CELL_AREA(k, i),
                            BATHYMETRY_WIDTH(k, i) - BATHYMETRY_WIDTH(k + 1, i) + 2.0 * LAYER_HEIGHT(k, jw), k, i);
    const double side_k = fric / half_width * cube(u);
    const double pk = prod - eps(k);
    const double peps = keps::C_1 * eps(k) / tke(k) * prod - keps::C_2 * (eps(k) / tke(k)) * eps(k);
    tke(k) = tke(k) + DLT * (pk + side_k - buoy);
    eps(k) = eps(k) + DLT * (peps + side_eps);
  }

  // 6. bottom values, halfway towards the wall values of the bed friction velocity
  const double ub2 = std::sqrt(fric) * std::fabs(ubar(kb));
  tke(kb) = 0.5 * (3.33 * (ub2 * ub2) + tke(kb));
  eps(kb) = 0.5 * (5.0 * cube(ub2) / LAYER_HEIGHT(kb, jw) + eps(kb));

  // 7. implicit vertical diffusion of k, then of epsilon, with the
  // viscosities of the previous step; both ends hold their values
  for (int j = 1; j <= 2; ++j) {
    const double sigma = keps::SIGMA[j];
    keps::fixed_row(kt, i, j);
    for (int k = kt + 1; k <= kb - 1; ++k) {
      const double lower = -DLT / CELL_AREA_NEW(k, i) * LAYER_BOTTOM_WIDTH(k - 1, i) / sigma *
                           VERTICAL_EDDY_VISCOSITY(k - 1, i) / LAYER_CENTRE_DISTANCE_NEW(k - 1, i);
      const double upper = -DLT / CELL_AREA_NEW(k, i) * LAYER_BOTTOM_WIDTH(k, i) / sigma *
                           VERTICAL_EDDY_VISCOSITY(k, i) / LAYER_CENTRE_DISTANCE_NEW(k, i);
      VERTICAL_TRIDIAG_LOWER(k, i) = lower;
      VERTICAL_TRIDIAG_UPPER(k, i) = upper;
      VERTICAL_TRIDIAG_DIAGONAL(k, i) = 1.0 - lower - upper;
      VERTICAL_TRIDIAG_RHS(k, i) = TURBULENT_KINETIC_ENERGY(k, i, j);
    }
    keps::solve_with_fixed_bottom(i, kt, kb, j);
  }

  // 8-10. viscosity and diffusivity of the column
  keps::column_viscosity(i, kt, kb, jw);
}

}  // namespace tv
