// Explicit terms of the layer-averaged horizontal momentum at each face
// (m^3/s^2): horizontal advection with the upwind face velocity carried by
// the mean velocity at each segment centre, horizontal diffusion with the
// waterbody's eddy viscosity (m^2/s), vertical advection of momentum through
// the interface below each cell, upwind in the mean vertical velocity, and
// gravity along the bottom slope. A mean of exactly 0 counts as flow in the
// positive direction.
#include "hydrodynamics/momentum_terms.h"

#include "common/column_work.h"
#include "common/constants.h"
#include "common/model_arrays.h"
#include "common/named_views.h"
#include "common/parallel_loop.h"
#include "common/run_state.h"

namespace tv {

namespace {
// Upwind weight of a mean velocity: 1 for flow downstream (or down), 0 against.
double upwind(double mean) { return mean >= 0.0 ? 1.0 : 0.0; }
}  // namespace

// Advection and diffusion at the faces inside the branch, and gravity along
// the slope at every face of the branch, the boundary segment's included:
// each face writes its own column alone.
void MOMENTUM_FACE(int32_t i) {
  const int32_t w = JW;
  const int32_t b = BRANCH_INDEX;
  const int32_t us = CURRENT_UPSTREAM_SEGMENT;
  const int32_t ds = CURRENT_DOWNSTREAM_SEGMENT;
  const int32_t kt = KT;
  if (i >= us && i <= ds - 1) {
    for (int32_t k = kt; k <= FACE_BOTTOM_LAYER(i); ++k) {
      const double p = upwind((U(k, i) + U(k, i + 1)) * 0.5);
      const double q = upwind((U(k, i) + U(k, i - 1)) * 0.5);
      HORIZONTAL_ADVECTION_TERM(k, i) =
          (CELL_AREA(k, i + 1) * (U(k, i + 1) + U(k, i)) * 0.5 * (p * U(k, i) + (1.0 - p) * U(k, i + 1)) -
           CELL_AREA(k, i) * (U(k, i) + U(k, i - 1)) * 0.5 * (q * U(k, i - 1) + (1.0 - q) * U(k, i))) /
          SEGMENT_CENTRE_SPACING(i);
      HORIZONTAL_DIFFUSION_TERM(k, i) =
          HORIZONTAL_EDDY_VISCOSITY(w) *
          (CELL_AREA(k, i + 1) * (U(k, i + 1) - U(k, i)) / SEGMENT_LENGTH(i + 1) -
           CELL_AREA(k, i) * (U(k, i) - U(k, i - 1)) / SEGMENT_LENGTH(i)) /
          SEGMENT_CENTRE_SPACING(i);
    }
    for (int32_t k = kt; k <= KBOT(i) - 1; ++k) {
      const double e = upwind((W(k, i + 1) + W(k, i)) * 0.5);
      VERTICAL_ADVECTION_TERM(k, i) = (FACE_WIDTH(k, i) + FACE_WIDTH(k + 1, i)) * 0.5 * (W(k, i + 1) + W(k, i)) *
                                      0.5 * (e * U(k, i) + (1.0 - e) * U(k + 1, i));
    }
  }
  GRAVITY_SLOPE_TERM(kt, i) = FACE_LAYER_THICKNESS(kt, i) *
                              (SURFACE_LAYER_MEAN_WIDTH(i) + SURFACE_LAYER_MEAN_WIDTH(i + 1)) * 0.5 * GRAVITY *
                              SLOPE_SINE(b);
  for (int32_t k = kt + 1; k <= KBOT(i); ++k) GRAVITY_SLOPE_TERM(k, i) = FACE_AREA(k, i) * GRAVITY * SLOPE_SINE(b);
}

void MOMENTUM_TERMS() {
  const int32_t us = CURRENT_UPSTREAM_SEGMENT;
  const int32_t ds = CURRENT_DOWNSTREAM_SEGMENT;
  FOR_EACH_SEGMENT_IN_PHASE(us - 1, ds, COLUMN_CELLS(us - 1, ds), MOMENTUM_FACE);
}

}  // namespace tv
