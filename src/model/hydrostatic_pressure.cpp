// Hydrostatic pressure at the bottom of every cell, rho g dz summed down the
// column with the nominal layer heights (Pa), and the layer-integrated
// pressure gradient across each face (m^3/s^2): the pressure difference
// between the two centres, scaled by 0.5 / (1000 dx) and by the face's area
// (the mean surface width times the layer height in the surface layer).
#include "model/hydrostatic_pressure.h"

#include "common/constants.h"
#include "common/model_arrays.h"
#include "common/named_views.h"
#include "common/run_state.h"
#include "model/boundary_columns.h"

namespace tv {

void HYDROSTATIC_PRESSURE() {
  const int32_t w = JW;
  const int32_t b = BRANCH_INDEX;
  // Pressure down each column; the row above KT holds what the grid left there.
  for (I = LOOP_FIRST_SEGMENT; I <= LOOP_LAST_SEGMENT; ++I)
    for (K = KT; K <= KBOT(I); ++K)
      LAYER_PRESSURE(K, I) = LAYER_PRESSURE(K - 1, I) + RHO(K, I) * GRAVITY * LAYER_HEIGHT(K, w) * SLOPE_COSINE(b);
  // Gradient across each face.
  for (I = LOOP_FIRST_SEGMENT; I <= LOOP_LAST_SEGMENT - 1; ++I) {
    PRESSURE_GRADIENT_TERM(KT, I) = PRESSURE_GRADIENT_FACTOR(I) *
                                    (SURFACE_LAYER_MEAN_WIDTH(I) + SURFACE_LAYER_MEAN_WIDTH(I + 1)) * 0.5 *
                                    LAYER_HEIGHT(KT, w) * (LAYER_PRESSURE(KT, I + 1) - LAYER_PRESSURE(KT, I));
    for (K = KT + 1; K <= FACE_BOTTOM_LAYER(I); ++K)
      PRESSURE_GRADIENT_TERM(K, I) =
          PRESSURE_GRADIENT_FACTOR(I) * FACE_AREA(K, I) *
          ((LAYER_PRESSURE(K - 1, I + 1) - LAYER_PRESSURE(K - 1, I)) + (LAYER_PRESSURE(K, I + 1) - LAYER_PRESSURE(K, I)));
  }
}

}  // namespace tv
