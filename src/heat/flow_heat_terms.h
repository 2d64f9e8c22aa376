// The heat that every inflow and outflow of a branch brings or takes in a
// step, deg C m^3/s into HEAT_SOURCE, and the branch's cumulative energy
// (deg C m^3) and volume (m^3) budgets.
#pragma once

#include <cstdint>

namespace tv {

// The tributary and withdrawal entry that the heat terms are working on.
inline int32_t TRIBUTARY_INDEX = 0;
inline int32_t WITHDRAWAL_INDEX = 0;

// For branch BRANCH_INDEX of waterbody JW, with KT, CURRENT_UPSTREAM_SEGMENT
// and CURRENT_DOWNSTREAM_SEGMENT set, after the branch's surface, sediment and
// ice terms: evaporation, precipitation, every tributary and withdrawal entry
// of the step (structure entries included), the distributed tributary, the
// upstream inflow, the outlet flows, the head faces and the junction terms of
// the previous step, in that order. An inflow carries its own temperature, an
// outflow that of the cell it leaves at the start of the step (T2). Fills
// UPSTREAM_HEAD_HEAT_FLUX and DOWNSTREAM_HEAD_HEAT_FLUX for the end-of-step
// update. Leaves I, K, TRIBUTARY_INDEX and WITHDRAWAL_INDEX changed.
void FLOW_HEAT_TERMS();

}  // namespace tv
