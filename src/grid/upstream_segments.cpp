// Upstream segments of a branch (segment numbers): a segment belongs to the
// active branch while it has at least BRANCH_MIN_LAYERS active layers from the
// surface layer down; segments join at the upstream end as the water rises and
// leave it as the water falls, their water, heat and mass entering or leaving
// the branch balances.
#include "grid/upstream_segments.h"

#include "common/model_arrays.h"
#include "common/run_state.h"

namespace tv {

// Stand-in until the segment changes are built: CUS stays where it is.
int32_t NEW_UPSTREAM_SEGMENT_AFTER_ADD() { return CUS(BRANCH_INDEX); }

// Stand-in until the segment changes are built: no segment is added.
void ADD_UPSTREAM_SEGMENTS(int32_t) {}

// Stand-in until the segment changes are built: the one-layer flags of the
// branch's segments as the search sets them; no segment is removed.
void REMOVE_UPSTREAM_SEGMENTS() {
  for (I = BRANCH_UP_SEGMENT(BRANCH_INDEX); I <= BRANCH_DOWN_SEGMENT(BRANCH_INDEX); ++I)
    ONE_LAYER_SEGMENT(I) = KBOT(I) == WATERBODY_SURFACE_LAYER(JW);
}

// Stand-in until the segment changes are built: the links stay.
void UPDATE_DOWNSTREAM_HEAD_LINKS() {}

}  // namespace tv
