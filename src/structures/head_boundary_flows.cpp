// Head-boundary flows: where a branch ends against a segment of another
// branch, the water that crossed the end face in the last step (m^3, stored
// by the end-of-step update) divided by this step's DLT (s) leaves that
// segment (upstream end) or enters it (downstream end), layer by layer, as a
// source flow (m^3/s). The booking lags the face flow by one step.
#include "common/branch_ranges.h"
#include "common/model_arrays.h"
#include "common/run_state.h"
#include "numerics/branch_junction.h"
#include "structures/branch_sources.h"

namespace tv {

void HEAD_BOUNDARY_FLOWS() {
  const int32_t jb = BRANCH_INDEX;

  // Upstream end: the flow into the branch leaves the head segment.
  if (BRANCH_UPSTREAM_INTERNAL_HEAD(jb)) {
    const int32_t h = UPSTREAM_HEAD_SEGMENT(jb);
    const int32_t b = UPSTREAM_HEAD_BRANCH(jb);
    // Branches that merely continue each other exchange nothing here.
    const bool continued = h == BRANCH_DOWN_SEGMENT(b) && DOWNSTREAM_HEAD_SEGMENT(b) == BRANCH_UP_SEGMENT(jb);
    if (!continued) {
      if (branch_in_waterbody(b, JW)) {
        // one waterbody, one layer grid: layer k faces layer k
        for (K = KT; K <= KBOT(CURRENT_UPSTREAM_SEGMENT - 1); ++K)
          CELL_SOURCE_FLOW(K, h) -= UPSTREAM_HEAD_STEP_VOLUME(K, jb) / DLT;
      } else {
        UPSTREAM_HEAD_ELEVATIONS();
      }
    }
  }

  // Downstream end: the flow out of the branch enters the current head segment.
  if (BRANCH_DOWNSTREAM_INTERNAL_HEAD(jb)) {
    const int32_t d = DOWNSTREAM_HEAD_SEGMENT(jb);
    const int32_t r = CURRENT_DOWNSTREAM_HEAD_SEGMENT(jb);
    const int32_t b = DOWNSTREAM_HEAD_BRANCH(jb);
    const bool continued = d == BRANCH_UP_SEGMENT(b) && UPSTREAM_HEAD_SEGMENT(b) == BRANCH_DOWN_SEGMENT(jb);
    if (!continued) {
      if (branch_in_waterbody(b, JW)) {
        for (K = KT; K <= KBOT(CURRENT_DOWNSTREAM_SEGMENT + 1); ++K)
          CELL_SOURCE_FLOW(K, r) += DOWNSTREAM_HEAD_STEP_VOLUME(K, jb) / DLT;
      } else {
        DOWNSTREAM_HEAD_ELEVATIONS();
      }
    }
  }
}

}  // namespace tv
