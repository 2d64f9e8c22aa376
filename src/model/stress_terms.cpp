// Stresses on the cells at each face of a branch, layer-integrated
// (m^3/s^2, per unit water density): on the top of the surface cell the wind
// shear times the surface width; on the top of a deeper cell the wind's
// decayed share plus, with an explicit vertical viscosity, the viscous shear
// nu du/dz with the cell above; on its bottom and walls the friction
// f U |U| times the wetted length (the width by which the layer overhangs the
// layer below, and both sides), plus the stress on the top of the cell
// below. The friction factor is g / C^2 (Chezy C) or g n^2 / R^(1/3)
// (Manning n, hydraulic radius R in m).
#include "model/stress_terms.h"

#include <cmath>

#include "common/constants.h"
#include "common/model_arrays.h"
#include "common/named_views.h"
#include "common/option_flags.h"
#include "common/run_state.h"
#include "kinetics/macrophyte_friction.h"
#include "model/boundary_columns.h"

namespace tv {

namespace {

// Friction of the cell (k, I) on its wetted length wl (m), with the
// hydraulic radius area / perimeter; a cell that overhangs nothing (a layer
// narrower than the one below by twice its thickness or more) has no wall to
// rub on.
double wall_friction(double area, double perimeter, int k, double wl) {
  if (wl <= 0.0) return 0.0;
  return FRICTION_FACTOR(area / perimeter, k) * wl * U(k, I) * std::fabs(U(k, I));
}

}  // namespace

double FRICTION_FACTOR(double r, int k) {
  double f = 0.0;
  if (BOTTOM_FRICTION(I) != 0.0) f = GRAVITY / (BOTTOM_FRICTION(I) * BOTTOM_FRICTION(I));
  if (MANN(JW)) {
    if (MACROPHYTES_ON) {
      double ne = 0.0;
      MACROPHYTE_FRICTION(r, BOTTOM_FRICTION(I), ne, k, I);
      f = GRAVITY * ne * ne / std::pow(r, 0.33333333);
    } else {
      f = GRAVITY * BOTTOM_FRICTION(I) * BOTTOM_FRICTION(I) / std::pow(r, 0.33333333);
    }
  }
  return f;
}

void STRESS_TERMS() {
  const int32_t w = JW;
  const int32_t f = LOOP_FIRST_SEGMENT;
  const int32_t l = LOOP_LAST_SEGMENT;
  for (I = f; I <= l - 1; ++I)
    for (K = 1; K <= NLAYERS; ++K) BOTTOM_FRICTION_TERM(K, I) = 0.0;

  for (I = f; I <= l - 1; ++I) {
    const int32_t fbl = FACE_BOTTOM_LAYER(I);
    const double shear = WIND_SHEAR_ALONG_SEGMENT(I);

    // Stress on the top of each cell.
    SHEAR_STRESS_TERM(KT, I) = shear * FACE_WIDTH(KTI(I), I);
    for (K = KT + 1; K <= fbl; ++K) {
      SHEAR_STRESS_TERM(K, I) = shear * WIND_STRESS_DECAY(K - 1, I) * FACE_WIDTH(K, I);
      if (!IMPLICIT_VERTICAL_VISCOSITY(w))
        SHEAR_STRESS_TERM(K, I) =
            SHEAR_STRESS_TERM(K, I) + VERTICAL_EDDY_VISCOSITY(K - 1, I) * (FACE_WIDTH(K - 1, I) + FACE_WIDTH(K, I)) *
                                          0.5 * (U(K - 1, I) - U(K, I)) /
                                          ((LAYER_CENTRE_DISTANCE(K - 1, I) + LAYER_CENTRE_DISTANCE(K - 1, I + 1)) * 0.5);
    }

    // Friction of the surface cell: a segment of one layer rubs on its whole
    // bed and both sides.
    if (ONE_LAYER_SEGMENT(I)) {
      const double wl = FACE_WIDTH(KTI(I), I) + 2.0 * FACE_LAYER_THICKNESS(KT, I);
      BOTTOM_FRICTION_TERM(KT, I) = wall_friction(FACE_AREA(KT, I), wl, KT, wl);
    } else {
      const double wl = (FACE_WIDTH(KTI(I), I) - FACE_WIDTH(KT + 1, I)) + 2.0 * FACE_LAYER_THICKNESS(KT, I);
      BOTTOM_FRICTION_TERM(KT, I) = wall_friction(FACE_AREA(KT, I), wl, KT, wl);

      // Interior cells.
      for (K = KT + 1; K <= fbl - 1; ++K) {
        const double wli = (FACE_WIDTH(K, I) - FACE_WIDTH(K + 1, I)) + 2.0 * LAYER_HEIGHT(K, w);
        BOTTOM_FRICTION_TERM(K, I) = wall_friction(FACE_AREA(K, I), wli, K, wli);
      }

      // Bottom cell of the face: the segment's bed, or the part of the layer
      // that overhangs a shallower neighbour.
      if (fbl != KT) {
        K = fbl;
        const double wlb = fbl == KBOT(I) ? FACE_WIDTH(fbl, I) + 2.0 * H2(fbl, I)
                                          : (FACE_WIDTH(fbl, I) - FACE_WIDTH(fbl + 1, I)) + 2.0 * H2(fbl, I);
        BOTTOM_FRICTION_TERM(fbl, I) = wall_friction(FACE_AREA(fbl, I), FACE_WIDTH(fbl, I) + 2.0 * LAYER_HEIGHT(fbl, w), fbl, wlb);
      }
    }

    // The stress on the top of the cell below acts on this cell's bottom, and
    // the wind stress that reaches the face's bottom leaves through it.
    for (K = KT; K <= fbl - 1; ++K) BOTTOM_FRICTION_TERM(K, I) = BOTTOM_FRICTION_TERM(K, I) + SHEAR_STRESS_TERM(K + 1, I);
    BOTTOM_FRICTION_TERM(fbl, I) = BOTTOM_FRICTION_TERM(fbl, I) +
                                   shear * WIND_STRESS_DECAY(fbl, I) * (FACE_WIDTH(fbl - 1, I) + FACE_WIDTH(fbl, I)) * 0.5;
  }
}

}  // namespace tv
