// Distributed tributary: the inflow QDTR (m^3/s) that a branch receives along
// its length enters the surface cells of its segments in proportion to their
// surface area, width (m) times length (m).
#include "common/model_arrays.h"
#include "common/run_state.h"
#include "structures/branch_sources.h"

namespace tv {

void DISTRIBUTED_TRIBUTARY() {
  const int32_t jb = BRANCH_INDEX;
  double a = 0.0;
  for (I = CURRENT_UPSTREAM_SEGMENT; I <= CURRENT_DOWNSTREAM_SEGMENT; ++I)
    a += CELL_WIDTH(KT, I) * SEGMENT_LENGTH(I);
  for (I = CURRENT_UPSTREAM_SEGMENT; I <= CURRENT_DOWNSTREAM_SEGMENT; ++I) {
    SEGMENT_DISTRIBUTED_TRIBUTARY_FLOW(I) = QDTR(jb) * CELL_WIDTH(KT, I) * SEGMENT_LENGTH(I) / a;
    CELL_SOURCE_FLOW(KT, I) += SEGMENT_DISTRIBUTED_TRIBUTARY_FLOW(I);
  }
}

}  // namespace tv
