// Terms that the four sediment pools share: the clearing of the summed
// settling slots, and the down-slope movement of shelf sediment (g/m^3/s)
// towards the cell below.
#pragma once

#include "common/model_arrays.h"
#include "common/run_state.h"

namespace tv::sediment {

// Zero the given slots in every layer of the branch's segments.
template <class... A>
void clear(A&... a) {
  for (int i = CURRENT_UPSTREAM_SEGMENT; i <= CURRENT_DOWNSTREAM_SEGMENT; ++i)
    for (int k = 1; k <= NLAYERS; ++k) ((a(k, i) = 0.0), ...);
}

// Rate at which sediment of concentration `pool` (g/m^3) in cell (k, i)
// slides off its shelf at the waterbody's down-slope velocity, per unit
// volume of the cell; none from the bottom cell kb.
inline double downslope(int k, int i, int kb, double pool) {
  if (k == kb) return 0.0;
  return SEDIMENT_DOWNSLOPE_VELOCITY(JW) * pool * CELL_WIDTH(k + 1, i) / CELL_AREA(k, i) *
         (1.0 - CELL_WIDTH(k + 1, i) / CELL_WIDTH(k, i));
}

}  // namespace tv::sediment
