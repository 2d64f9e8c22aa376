// The sources and sinks of one branch in a trial step, each added to or taken
// from CELL_SOURCE_FLOW (layer x segment, m^3/s). Each works on the branch
// BRANCH_INDEX of waterbody JW with KT, CURRENT_UPSTREAM_SEGMENT and
// CURRENT_DOWNSTREAM_SEGMENT set by the caller, and leaves I and K changed.
#pragma once

namespace tv {

// Evaporation from the surface cell of every segment: EV_SEGMENT and EV.
void EVAPORATION();

// Precipitation into the surface cell of every segment:
// SEGMENT_PRECIPITATION_FLOW and BRANCH_PRECIPITATION_FLOW.
void PRECIPITATION();

// Every tributary entry of the step that the branch receives, placed by
// density, between two elevations or over the whole column:
// TRIBUTARY_TOP_LAYER, TRIBUTARY_BOTTOM_LAYER and TRIBUTARY_LAYER_FRACTION.
void TRIBUTARY_INFLOWS();

// The branch's distributed tributary into the surface cells, shared by
// surface area: SEGMENT_DISTRIBUTED_TRIBUTARY_FLOW.
void DISTRIBUTED_TRIBUTARY();

// The control file's withdrawals of the branch by selective withdrawal.
void WITHDRAWALS();

// The last step's flow across the branch's internal head ends, booked into
// the joined segment of the other branch.
void HEAD_BOUNDARY_FLOWS();

// After every branch: the inflow of every tributary entry of the step added to
// the cross-channel momentum term JUNCTION_MOMENTUM_ACROSS of its cells.
void TRIBUTARY_MOMENTUM();

}  // namespace tv
