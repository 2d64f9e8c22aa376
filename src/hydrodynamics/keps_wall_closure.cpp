// The k-epsilon closure of the column of segment I with a wall function. k
// [m^2/s^2] and epsilon [m^2/s^3] take their bottom values from the log-law
// friction velocity u* of the bed (k = 3.33 u*^2, epsilon = u*^3/(0.41 z) at
// the height z of the bottom cell's centre), are carried by the flow (upwind
// between segments and layers, or with the vertical transport inside the
// implicit solve), grow by shear production and, optionally, side-wall
// friction, decay by dissipation and stable stratification, and diffuse
// implicitly in the vertical under one of three surface conditions: k with
// zero gradient and epsilon from a mixing length (1), the same with the wind's
// k where the wind dominates (2), or both from the wind and the surface
// layer's friction (3). The viscosity step is the plain closure's.
#include "hydrodynamics/keps_wall_closure.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "common/constants.h"
#include "common/dimensions.h"
#include "common/errors.h"
#include "common/model_arrays.h"
#include "common/named_views.h"
#include "common/run_state.h"
#include "common/text_io.h"
#include "hydrodynamics/keps_closure.h"
#include "hydrodynamics/wall_function.h"

namespace tv {

namespace {

double cube(double x) { return x * x * x; }

enum class SurfaceRow { fixed, zero_gradient };

// Friction factor of the surface layer of segment i: under Manning friction
// from the layer's overhang over the layer below and its two sides (the whole
// bottom width when the surface layer is the bottom layer), without plant
// drag; else Chezy's g/C^2. No wetted length gives no friction.
double surface_layer_friction(int i, int kt, int jw) {
  if (MANN(jw)) {
    const double wetted = kt == KBOT(i) ? BATHYMETRY_WIDTH(KTI(i), i) + 2.0 * LAYER_CENTRE_DISTANCE_NEW(kt, i)
                                        : BATHYMETRY_WIDTH(KTI(i), i) - BATHYMETRY_WIDTH(kt + 1, i) +
                                              2.0 * LAYER_CENTRE_DISTANCE_NEW(kt, i);
    if (!(wetted > 0.0)) return 0.0;
    const double hr = CELL_AREA_NEW(kt, i) / wetted;
    const double n = BOTTOM_FRICTION(i);
    return GRAVITY * (n * n) / std::pow(hr, 0.333);
  }
  const double c = BOTTOM_FRICTION(i);
  return c == 0.0 ? 0.0 : GRAVITY / (c * c);
}

// Depth of segment s along the slope, m, below the surface elevation `surface`.
double depth(int s, double surface, double cslope) {
  const int kb = KBOT(s);
  return (surface - LAYER_TOP_ELEVATION(kb, s) + H2(kb, s) * cslope) / cslope;
}

// Rows kt..kb of column i for slot j (1 k, 2 epsilon) from the current values,
// solved in place. The bottom row is written last, so that a column of one
// cell keeps its wall value rather than a gradient to a cell below the bed.
void solve(int i, int kt, int kb, int jw, int j, SurfaceRow surface) {
  const double sigma = keps::SIGMA[j];
  const bool implicit_advection = TKE_SOLVE_MODE(jw) == "     IMP";
  if (surface == SurfaceRow::fixed) {
    keps::fixed_row(kt, i, j);
  } else {
    // zero gradient: the surface cell equals the one below
    VERTICAL_TRIDIAG_LOWER(kt, i) = 0.0;
    VERTICAL_TRIDIAG_DIAGONAL(kt, i) = 1.0;
    VERTICAL_TRIDIAG_UPPER(kt, i) = -1.0;
    VERTICAL_TRIDIAG_RHS(kt, i) = 0.0;
  }
  for (int k = kt + 1; k <= kb - 1; ++k) {
    const double cf = DLT / CELL_AREA_NEW(k, i);
    const double da = LAYER_BOTTOM_WIDTH(k - 1, i) / sigma * VERTICAL_EDDY_VISCOSITY(k - 1, i) /
                      LAYER_CENTRE_DISTANCE_NEW(k - 1, i);
    const double db =
        LAYER_BOTTOM_WIDTH(k, i) / sigma * VERTICAL_EDDY_VISCOSITY(k, i) / LAYER_CENTRE_DISTANCE_NEW(k, i);
    if (implicit_advection) {
      // centred vertical transport through the cell's top and bottom faces
      VERTICAL_TRIDIAG_LOWER(k, i) = -cf * (da + 0.5 * W(k - 1, i) * LAYER_BOTTOM_WIDTH(k - 1, i));
      VERTICAL_TRIDIAG_UPPER(k, i) = -cf * (db - 0.5 * W(k, i) * LAYER_BOTTOM_WIDTH(k, i));
      VERTICAL_TRIDIAG_DIAGONAL(k, i) =
          1.0 + cf * (db + da + 0.5 * (W(k, i) * LAYER_BOTTOM_WIDTH(k, i) - W(k - 1, i) * LAYER_BOTTOM_WIDTH(k - 1, i)));
    } else {
      const double lower = -cf * da;
      const double upper = -cf * db;
      VERTICAL_TRIDIAG_LOWER(k, i) = lower;
      VERTICAL_TRIDIAG_UPPER(k, i) = upper;
      VERTICAL_TRIDIAG_DIAGONAL(k, i) = 1.0 - lower - upper;
    }
    VERTICAL_TRIDIAG_RHS(k, i) = TURBULENT_KINETIC_ENERGY(k, i, j);
  }
  keps::solve_with_fixed_bottom(i, kt, kb, j);
}

}  // namespace

void KEPS_WALL_CLOSURE() {
  const int i = I, kt = KT, jw = JW, jb = BRANCH_INDEX;
  const int kb = KBOT(i);
  auto tke = [i](int k) -> double& { return TURBULENT_KINETIC_ENERGY(k, i, 1); };
  auto eps = [i](int k) -> double& { return TURBULENT_KINETIC_ENERGY(k, i, 2); };
  auto ubar = [i](int k) { return 0.5 * (U(k, i) + U(k, i - 1)); };
  const double a = CELL_AREA(kt, i) / CELL_AREA_NEW(kt, i);
  const double us = keps::surface_friction_velocity(i, kt);

  // 1. bottom values from the log-law friction velocity of the bed
  if (std::fabs(ubar(kb)) > 1e-20) {
    const double ustar = WALLFUNCTION();
    tke(kb) = 3.33 * (ustar * ustar);
    eps(kb) = cube(ustar) / (0.41 * LAYER_HEIGHT(kb, jw) * 0.5);
    BOTTOM_FRICTION_VELOCITY(i) = ustar;
    if (TKE_ROUGH_WALL_ON(jw)) FRICTION_FROM_SHEAR_VELOCITY();
  } else {
    tke(kb) = MINIMUM_TKE;
    eps(kb) = MINIMUM_DISSIPATION;
    BOTTOM_FRICTION_VELOCITY(i) = 0.0;
  }

  // 2. branch ends: nothing but the floors flows in at the upstream end; the
  // column after the last segment carries this one's values downstream
  if (i == TKE_UPSTREAM_SEGMENT(jw))
    for (int k = kt; k <= kb; ++k) {
      TURBULENT_KINETIC_ENERGY(k, i - 1, 1) = MINIMUM_TKE;
      TURBULENT_KINETIC_ENERGY(k, i - 1, 2) = MINIMUM_DISSIPATION;
    }
  if (i == TKE_DOWNSTREAM_SEGMENT(jw) - 1)
    for (int k = kt; k <= kb; ++k) {
      TURBULENT_KINETIC_ENERGY(k, i + 1, 1) = tke(k);
      TURBULENT_KINETIC_ENERGY(k, i + 1, 2) = eps(k);
    }

  // 3. sources and advection of the interior cells, in place from the top down
  if (kt + 1 <= kb - 1) {
    const double fric = surface_layer_friction(i, kt, jw);
    const bool implicit_advection = TKE_SOLVE_MODE(jw) == "     IMP";
    for (int k = kt + 1; k <= kb - 1; ++k) {
      const double az = VERTICAL_EDDY_VISCOSITY(k, i);
      const double buoy =
          std::max(0.0, az * GRAVITY * (RHO(k + 1, i) - RHO(k, i)) / (LAYER_HEIGHT(k, jw) * 1000.0));
      const double shear = (ubar(k) - ubar(k + 1)) / (0.5 * LAYER_HEIGHT(k, jw) + 0.5 * LAYER_HEIGHT(k + 1, jw));
      const double prod = az * (shear * shear);
      double side_eps = 0.0, side_k = 0.0;
      if (TKE_SIDEWALL_ON(jw)) {
        const double u = std::fabs(ubar(k));
        const double half_width = 0.5 * BATHYMETRY_WIDTH(k, i);
        side_eps = TKE_SIDEWALL_COEFFICIENT(jw) * std::pow(fric, 1.25) * ((u * u) * (u * u)) /
                   (half_width * half_width);
        side_k = fric / half_width * cube(u);
      }
      const double pk = prod - eps(k);
      const double peps = keps::C_1 * eps(k) / tke(k) * prod - keps::C_2 * (eps(k) / tke(k)) * eps(k);
      // horizontal transport, upwind at both faces of the cell
      const double wr = U(k, i) >= 0.0 ? 1.0 : 0.0;
      const double wl = U(k, i - 1) >= 0.0 ? 1.0 : 0.0;
      auto hadv = [&](int j) {
        const auto q = [&](int s) { return TURBULENT_KINETIC_ENERGY(k, s, j); };
        return DLT / (SEGMENT_LENGTH(i) * CELL_AREA_NEW(k, i)) *
               (U(k, i) * (wr * q(i) + (1.0 - wr) * q(i + 1)) * FACE_WIDTH(k, i) * H2(k, i) -
                U(k, i - 1) * (wl * q(i - 1) + (1.0 - wl) * q(i)) * FACE_WIDTH(k, i - 1) * H2(k, i - 1));
      };
      const double hadv_k = hadv(1), hadv_eps = hadv(2);
      if (implicit_advection) {
        tke(k) = tke(k) - hadv_k + DLT * (pk + side_k - buoy);
        eps(k) = eps(k) - hadv_eps + DLT * (peps + side_eps);
      } else {
        // vertical transport, upwind at the cell's top and bottom faces
        const double wt = W(k - 1, i) >= 0.0 ? 1.0 : 0.0;
        const double wb = W(k, i) >= 0.0 ? 1.0 : 0.0;
        auto vadv = [&](int j) {
          const auto q = [&](int kk) { return TURBULENT_KINETIC_ENERGY(kk, i, j); };
          return DLT / (H2(k, i) * CELL_AREA_NEW(k, i)) *
                 ((wb * q(k) + (1.0 - wb) * q(k + 1)) * W(k, i) * LAYER_BOTTOM_WIDTH(k, i) *
                      LAYER_CENTRE_DISTANCE(k, i) -
                  (wt * q(k - 1) + (1.0 - wt) * q(k)) * W(k - 1, i) * LAYER_BOTTOM_WIDTH(k - 1, i) *
                      LAYER_CENTRE_DISTANCE(k - 1, i));
        };
        const double vadv_k = vadv(1), vadv_eps = vadv(2);
        tke(k) = tke(k) - hadv_k - vadv_k + DLT * (pk + side_k - buoy);
        eps(k) = eps(k) - hadv_eps - vadv_eps + DLT * (peps + side_eps);
      }
    }
  }

  // 4. surface condition and implicit vertical diffusion
  if (TKEBC(jw) < 1 || TKEBC(jw) > 3) {
    write_warning(list_directed({std::string("UNKNOWN TKEBC OPTION CHECK TV_CON.NPT")}));
    write_warning(list_directed({std::string("Setting TKE calculation to TKEBC(JW)=3")}));
    TKEBC(jw) = 3;
  }
  const double cslope = SLOPE_COSINE(jb);
  if (TKEBC(jw) == 1) {
    // k with zero gradient; epsilon from k and a mixing length, a fraction of the depth
    const double hmean = (depth(i, ELWS(i), cslope) + depth(i + 1, ELWS(i + 1), cslope)) / 2.0;
    solve(i, kt, kb, jw, 1, SurfaceRow::zero_gradient);
    // a surface without turbulent energy (a sink that overshot) dissipates none
    eps(kt) = std::pow(std::max(tke(kt), 0.0), 1.5) / (TKE_LENGTH_FRACTION(jw) * hmean) * a;
    solve(i, kt, kb, jw, 2, SurfaceRow::fixed);
  } else if (TKEBC(jw) == 2) {
    // as 1, but where the wind's k exceeds the diffused one the wind sets it
    const double surface_i = LAYER_TOP_ELEVATION(kt, i) - Z(i) * cslope;
    const double surface_n = LAYER_TOP_ELEVATION(kt, i + 1) - Z(i + 1) * cslope;
    const double hmean = (depth(i, surface_i, cslope) + depth(i + 1, surface_n, cslope)) / 2.0;
    for (int k = kt + 1; k <= kb - 1; ++k) TURBULENT_KINETIC_ENERGY(k, i, 3) = tke(k);
    solve(i, kt, kb, jw, 1, SurfaceRow::zero_gradient);
    if (us * us > 0.3 * tke(kt)) {
      tke(kt) = 3.33333 * (us * us) * a;
      for (int k = kt + 1; k <= kb - 1; ++k) tke(k) = TURBULENT_KINETIC_ENERGY(k, i, 3);
      solve(i, kt, kb, jw, 1, SurfaceRow::fixed);
    } else {
      solve(i, kt, kb, jw, 1, SurfaceRow::zero_gradient);
    }
    const double ks = 0.3 * tke(kt);
    // without wind and without surface k there is nothing to dissipate
    if (ks == 0.0)
      eps(kt) = 0.0;
    else
      eps(kt) = std::pow(ks, 1.5) /
                (0.41 * (0.5 * H2(kt, i) + TKE_LENGTH_FRACTION(jw) * hmean * (1.0 - us * us / ks))) * a;
    solve(i, kt, kb, jw, 2, SurfaceRow::fixed);
  } else {
    // both from the wind and the friction of the surface layer
    const double fric = surface_layer_friction(i, kt, jw);
    const double ub = std::sqrt(fric) * std::fabs(ubar(kt));
    tke(kt) = 3.33 * (us * us + ub * ub) * a;
    eps(kt) = 5.0 * (cube(us) + cube(ub)) / H1(kt, i) * a;
    solve(i, kt, kb, jw, 1, SurfaceRow::fixed);
    solve(i, kt, kb, jw, 2, SurfaceRow::fixed);
  }

  // 5. viscosity and diffusivity of the column
  keps::column_viscosity(i, kt, kb, jw);
}

}  // namespace tv
