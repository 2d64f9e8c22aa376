// Hydrostatic pressure at the bottom of every cell, rho g dz summed down the
// column with the nominal layer heights (Pa), and the layer-integrated
// pressure gradient across each face (m^3/s^2): the pressure difference
// between the two centres, scaled by 0.5 / (1000 dx) and by the face's area
// (the mean surface width times the layer height in the surface layer).
#include "hydrodynamics/hydrostatic_pressure.h"

#include "common/column_work.h"
#include "common/constants.h"
#include "common/model_arrays.h"
#include "common/named_views.h"
#include "common/parallel_loop.h"
#include "common/run_state.h"
#include "hydrodynamics/boundary_columns.h"

namespace tv {

// Pressure down column i; the row above KT holds what the grid left there.
void PRESSURE_COLUMN(int32_t i) {
  const int32_t w = JW;
  const int32_t b = BRANCH_INDEX;
  for (int32_t k = KT; k <= KBOT(i); ++k)
    LAYER_PRESSURE(k, i) = LAYER_PRESSURE(k - 1, i) + RHO(k, i) * GRAVITY * LAYER_HEIGHT(k, w) * SLOPE_COSINE(b);
}

// Gradient across the face of segment i, from the pressures of columns i and i + 1.
void PRESSURE_GRADIENT_FACE(int32_t i) {
  const int32_t w = JW;
  const int32_t kt = KT;
  PRESSURE_GRADIENT_TERM(kt, i) = PRESSURE_GRADIENT_FACTOR(i) *
                                  (SURFACE_LAYER_MEAN_WIDTH(i) + SURFACE_LAYER_MEAN_WIDTH(i + 1)) * 0.5 *
                                  LAYER_HEIGHT(kt, w) * (LAYER_PRESSURE(kt, i + 1) - LAYER_PRESSURE(kt, i));
  for (int32_t k = kt + 1; k <= FACE_BOTTOM_LAYER(i); ++k)
    PRESSURE_GRADIENT_TERM(k, i) =
        PRESSURE_GRADIENT_FACTOR(i) * FACE_AREA(k, i) *
        ((LAYER_PRESSURE(k - 1, i + 1) - LAYER_PRESSURE(k - 1, i)) + (LAYER_PRESSURE(k, i + 1) - LAYER_PRESSURE(k, i)));
}

void HYDROSTATIC_PRESSURE() {
  const int32_t f = LOOP_FIRST_SEGMENT;
  const int32_t l = LOOP_LAST_SEGMENT;
  FOR_EACH_SEGMENT_IN_PHASE(f, l, COLUMN_CELLS(f, l), PRESSURE_COLUMN);
  FOR_EACH_SEGMENT_IN_PHASE(f, l - 1, COLUMN_CELLS(f, l - 1), PRESSURE_GRADIENT_FACE);
}

}  // namespace tv
