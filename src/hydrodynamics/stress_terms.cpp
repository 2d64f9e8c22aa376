// Stresses on the cells at each face of a branch, layer-integrated
// (m^3/s^2, per unit water density): on the top of the surface cell the wind
// shear times the surface width; on the top of a deeper cell the wind's
// decayed share plus, with an explicit vertical viscosity, the viscous shear
// nu du/dz with the cell above; on its bottom and walls the friction
// f U |U| times the wetted length (the width by which the layer overhangs the
// layer below, and both sides), plus the stress on the top of the cell
// below. The friction factor is g / C^2 (Chezy C) or g n^2 / R^(1/3)
// (Manning n, hydraulic radius R in m).
#include "hydrodynamics/stress_terms.h"

#include <cmath>

#include "common/column_work.h"
#include "common/constants.h"
#include "common/model_arrays.h"
#include "common/named_views.h"
#include "common/option_flags.h"
#include "common/parallel_loop.h"
#include "common/run_state.h"
#include "hydrodynamics/boundary_columns.h"
#include "kinetics/macrophyte_friction.h"

namespace tv {

namespace {

// Friction of the cell (k, i) on its wetted length wl (m), with the
// hydraulic radius area / perimeter; a cell that overhangs nothing (a layer
// narrower than the one below by twice its thickness or more) has no wall to
// rub on.
double wall_friction(double area, double perimeter, int k, int i, double wl);

}  // namespace

void FACE_STRESSES(int32_t i) {
  const int32_t w = JW;
  const int32_t kt = KT;
  for (int32_t k = 1; k <= NLAYERS; ++k) BOTTOM_FRICTION_TERM(k, i) = 0.0;
  const int32_t fbl = FACE_BOTTOM_LAYER(i);
  const double shear = WIND_SHEAR_ALONG_SEGMENT(i);

  // Stress on the top of each cell.
  SHEAR_STRESS_TERM(kt, i) = shear * FACE_WIDTH(KTI(i), i);
  for (int32_t k = kt + 1; k <= fbl; ++k) {
    SHEAR_STRESS_TERM(k, i) = shear * WIND_STRESS_DECAY(k - 1, i) * FACE_WIDTH(k, i);
    if (!IMPLICIT_VERTICAL_VISCOSITY(w))
      SHEAR_STRESS_TERM(k, i) =
          SHEAR_STRESS_TERM(k, i) + VERTICAL_EDDY_VISCOSITY(k - 1, i) * (FACE_WIDTH(k - 1, i) + FACE_WIDTH(k, i)) *
                                        0.5 * (U(k - 1, i) - U(k, i)) /
                                        ((LAYER_CENTRE_DISTANCE(k - 1, i) + LAYER_CENTRE_DISTANCE(k - 1, i + 1)) * 0.5);
  }

  // Friction of the surface cell: a segment of one layer rubs on its whole
  // bed and both sides.
  if (ONE_LAYER_SEGMENT(i)) {
    const double wl = FACE_WIDTH(KTI(i), i) + 2.0 * FACE_LAYER_THICKNESS(kt, i);
    BOTTOM_FRICTION_TERM(kt, i) = wall_friction(FACE_AREA(kt, i), wl, kt, i, wl);
  } else {
    const double wl = (FACE_WIDTH(KTI(i), i) - FACE_WIDTH(kt + 1, i)) + 2.0 * FACE_LAYER_THICKNESS(kt, i);
    BOTTOM_FRICTION_TERM(kt, i) = wall_friction(FACE_AREA(kt, i), wl, kt, i, wl);

    // Interior cells.
    for (int32_t k = kt + 1; k <= fbl - 1; ++k) {
      const double wli = (FACE_WIDTH(k, i) - FACE_WIDTH(k + 1, i)) + 2.0 * LAYER_HEIGHT(k, w);
      BOTTOM_FRICTION_TERM(k, i) = wall_friction(FACE_AREA(k, i), wli, k, i, wli);
    }

    // Bottom cell of the face: the segment's bed, or the part of the layer
    // that overhangs a shallower neighbour.
    if (fbl != kt) {
      const double wlb = fbl == KBOT(i) ? FACE_WIDTH(fbl, i) + 2.0 * H2(fbl, i)
                                        : (FACE_WIDTH(fbl, i) - FACE_WIDTH(fbl + 1, i)) + 2.0 * H2(fbl, i);
      BOTTOM_FRICTION_TERM(fbl, i) =
          wall_friction(FACE_AREA(fbl, i), FACE_WIDTH(fbl, i) + 2.0 * LAYER_HEIGHT(fbl, w), fbl, i, wlb);
    }
  }

  // The stress on the top of the cell below acts on this cell's bottom, and
  // the wind stress that reaches the face's bottom leaves through it.
  for (int32_t k = kt; k <= fbl - 1; ++k) BOTTOM_FRICTION_TERM(k, i) = BOTTOM_FRICTION_TERM(k, i) + SHEAR_STRESS_TERM(k + 1, i);
  BOTTOM_FRICTION_TERM(fbl, i) = BOTTOM_FRICTION_TERM(fbl, i) +
                                 shear * WIND_STRESS_DECAY(fbl, i) * (FACE_WIDTH(fbl - 1, i) + FACE_WIDTH(fbl, i)) * 0.5;
}

namespace {

// The friction factor with r^0.33333333 from `power`.
template <class Power>
double friction_factor(double r, int k, int i, const Power& power) {
  double f = 0.0;
  if (BOTTOM_FRICTION(i) != 0.0) f = GRAVITY / (BOTTOM_FRICTION(i) * BOTTOM_FRICTION(i));
  if (MANN(JW)) {
    if (MACROPHYTES_ON) {
      double ne = 0.0;
      MACROPHYTE_FRICTION(r, BOTTOM_FRICTION(i), ne, k, i);
      f = GRAVITY * ne * ne / power(r);
    } else {
      f = GRAVITY * BOTTOM_FRICTION(i) * BOTTOM_FRICTION(i) / power(r);
    }
  }
  return f;
}

// Friction of the cell (k, i) on its wetted length wl (m), with the
// hydraulic radius area / perimeter; a cell that overhangs nothing (a layer
// narrower than the one below by twice its thickness or more) has no wall to
// rub on. The power of the radius is taken again only when the radius has
// changed since the cell's last step: below the surface layer it stays.
double wall_friction(double area, double perimeter, int k, int i, double wl) {
  if (wl <= 0.0) return 0.0;
  const auto power = [k, i](double r) {
    if (!(r == FRICTION_RADIUS(k, i) && std::signbit(r) == std::signbit(FRICTION_RADIUS(k, i)))) {
      FRICTION_RADIUS(k, i) = r;
      FRICTION_RADIUS_POWER(k, i) = std::pow(r, 0.33333333);
    }
    return FRICTION_RADIUS_POWER(k, i);
  };
  return friction_factor(area / perimeter, k, i, power) * wl * U(k, i) * std::fabs(U(k, i));
}

}  // namespace

double FRICTION_FACTOR(double r, int k, int i) {
  return friction_factor(r, k, i, [](double x) { return std::pow(x, 0.33333333); });
}

// Faces run side by side, except under macrophytes, whose friction works in
// one shared frontal-area array.
bool FACE_STRESSES_BY_COLUMN() { return !MACROPHYTES_ON; }

void STRESS_TERMS() {
  const int32_t f = LOOP_FIRST_SEGMENT;
  const int32_t l = LOOP_LAST_SEGMENT;
  if (!FACE_STRESSES_BY_COLUMN())
    SERIAL_IN_PHASE([&] {
      for (int32_t i = f; i <= l - 1; ++i) FACE_STRESSES(i);
    });
  else
    FOR_EACH_SEGMENT_IN_PHASE(f, l - 1, COLUMN_CELLS(f, l - 1), FACE_STRESSES);
}

}  // namespace tv
