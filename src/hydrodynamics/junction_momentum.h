// Momentum that the branches joining a segment carry into it, and the stress
// their inflow adds to the mixing at the surface.
#pragma once

namespace tv {

// For the receiving segment I of the branch BRANCH_INDEX (waterbody JW,
// surface layer KT): adds to JUNCTION_MOMENTUM_ALONG (m^3/s^2) and
// JUNCTION_MOMENTUM_ACROSS (m^3/s) of segment I the terms of every branch
// whose end joins it, and forms BRANCH_INFLOW_STRESS (kg/(m s^2)).
void JUNCTION_MOMENTUM();

// Its two parts: the terms of the joining branches, which write the shared
// JUNCTION_ANGLE and OTHER_BRANCH_INDEX and so go segment by segment; then
// the stress of column i, which reads only column i's own terms.
void JUNCTION_END_MOMENTUM();
void JUNCTION_INFLOW_STRESS(int i);

}  // namespace tv
