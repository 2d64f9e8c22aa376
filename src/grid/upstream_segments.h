// Adding and removing the upstream segments of a branch as the surface layer
// changes, the fatal stop of a branch left without a deep enough segment, and
// the links of downstream heads to the receiving branch's first segment.
// Each per-branch operation works on BRANCH_INDEX of the waterbody JW with the
// new surface layer KT and CURRENT_UPSTREAM_SEGMENT = CUS(BRANCH_INDEX).
#pragma once

#include <cstdint>

namespace tv {

// The branch's current upstream segment after a layer was added.
int32_t NEW_UPSTREAM_SEGMENT_AFTER_ADD();
// Make the segments new_upstream .. CURRENT_UPSTREAM_SEGMENT - 1 active and
// move CUS and CURRENT_UPSTREAM_SEGMENT to new_upstream; a new_upstream at
// or downstream of CUS leaves the branch as it is.
void ADD_UPSTREAM_SEGMENTS(int32_t new_upstream);

// After a layer was removed: the search for the new upstream segment (it also
// sets ONE_LAYER_SEGMENT of the branch's segments), the fatal stop when the
// branch's last segment is too shallow (ERROR_STOP set), and the removal of
// the segments upstream of the new upstream segment (none when the search
// gives CUS or a segment upstream of it).
void REMOVE_UPSTREAM_SEGMENTS();

// Every branch whose downstream end joins a segment upstream of the receiving
// branch's CUS is linked to that CUS instead.
void UPDATE_DOWNSTREAM_HEAD_LINKS();

}  // namespace tv
