// Explicit terms of the layer-averaged horizontal momentum at each face
// (m^3/s^2): horizontal advection with the upwind face velocity carried by
// the mean velocity at each segment centre, horizontal diffusion with the
// waterbody's eddy viscosity (m^2/s), vertical advection of momentum through
// the interface below each cell, upwind in the mean vertical velocity, and
// gravity along the bottom slope. A mean of exactly 0 counts as flow in the
// positive direction.
#include "model/momentum_terms.h"

#include "common/constants.h"
#include "common/model_arrays.h"
#include "common/named_views.h"
#include "common/run_state.h"

namespace tv {

namespace {
// Upwind weight of a mean velocity: 1 for flow downstream (or down), 0 against.
double upwind(double mean) { return mean >= 0.0 ? 1.0 : 0.0; }
}  // namespace

void MOMENTUM_TERMS() {
  const int32_t w = JW;
  const int32_t b = BRANCH_INDEX;
  const int32_t us = CURRENT_UPSTREAM_SEGMENT;
  const int32_t ds = CURRENT_DOWNSTREAM_SEGMENT;

  // Advection and diffusion at the faces inside the branch.
  for (I = us; I <= ds - 1; ++I) {
    for (K = KT; K <= FACE_BOTTOM_LAYER(I); ++K) {
      const double p = upwind((U(K, I) + U(K, I + 1)) * 0.5);
      const double q = upwind((U(K, I) + U(K, I - 1)) * 0.5);
      HORIZONTAL_ADVECTION_TERM(K, I) =
          (CELL_AREA(K, I + 1) * (U(K, I + 1) + U(K, I)) * 0.5 * (p * U(K, I) + (1.0 - p) * U(K, I + 1)) -
           CELL_AREA(K, I) * (U(K, I) + U(K, I - 1)) * 0.5 * (q * U(K, I - 1) + (1.0 - q) * U(K, I))) /
          SEGMENT_CENTRE_SPACING(I);
      HORIZONTAL_DIFFUSION_TERM(K, I) =
          HORIZONTAL_EDDY_VISCOSITY(w) *
          (CELL_AREA(K, I + 1) * (U(K, I + 1) - U(K, I)) / SEGMENT_LENGTH(I + 1) -
           CELL_AREA(K, I) * (U(K, I) - U(K, I - 1)) / SEGMENT_LENGTH(I)) /
          SEGMENT_CENTRE_SPACING(I);
    }
    for (K = KT; K <= KBOT(I) - 1; ++K) {
      const double e = upwind((W(K, I + 1) + W(K, I)) * 0.5);
      VERTICAL_ADVECTION_TERM(K, I) = (FACE_WIDTH(K, I) + FACE_WIDTH(K + 1, I)) * 0.5 * (W(K, I + 1) + W(K, I)) *
                                      0.5 * (e * U(K, I) + (1.0 - e) * U(K + 1, I));
    }
  }

  // Gravity along the slope at every face of the branch, the boundary
  // segment's included.
  for (I = us - 1; I <= ds; ++I) {
    GRAVITY_SLOPE_TERM(KT, I) = FACE_LAYER_THICKNESS(KT, I) *
                                (SURFACE_LAYER_MEAN_WIDTH(I) + SURFACE_LAYER_MEAN_WIDTH(I + 1)) * 0.5 * GRAVITY *
                                SLOPE_SINE(b);
    for (K = KT + 1; K <= KBOT(I); ++K) GRAVITY_SLOPE_TERM(K, I) = FACE_AREA(K, I) * GRAVITY * SLOPE_SINE(b);
  }
}

}  // namespace tv
