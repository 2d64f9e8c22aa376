// Surface oxygen transfer velocity of one segment, m/s, from the flow section
// at its downstream face (rivers, estuaries) or the wind at 10 m (lakes).
#pragma once

namespace tv {

// For segment I of branch BRANCH_INDEX in waterbody JW with surface layer KT:
// writes SEGMENT_REAERATION_COEFFICIENT(I) and nothing else (but the one
// warning of a branch that slopes upwards).
void REAERATION_COEFFICIENT();

}  // namespace tv
