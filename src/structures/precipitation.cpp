// Precipitation: the rate PR (m/s) of each branch falls on the water surface
// of its segments, width (m) times length (m), into the surface cells (m^3/s).
#include "common/model_arrays.h"
#include "common/run_state.h"
#include "structures/branch_sources.h"

namespace tv {

void PRECIPITATION() {
  const int32_t jb = BRANCH_INDEX;
  BRANCH_PRECIPITATION_FLOW(jb) = 0.0;
  for (I = CURRENT_UPSTREAM_SEGMENT; I <= CURRENT_DOWNSTREAM_SEGMENT; ++I) {
    SEGMENT_PRECIPITATION_FLOW(I) = PR(jb) * CELL_WIDTH(KT, I) * SEGMENT_LENGTH(I);
    BRANCH_PRECIPITATION_FLOW(jb) += SEGMENT_PRECIPITATION_FLOW(I);
    CELL_SOURCE_FLOW(KT, I) += SEGMENT_PRECIPITATION_FLOW(I);
  }
}

}  // namespace tv
