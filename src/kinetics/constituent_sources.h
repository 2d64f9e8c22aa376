// External sources and sinks of the state variables in one branch: the mass
// rates (g/s) that tributaries, the distributed tributary, withdrawals,
// precipitation, the branch inflow and outflow and the head boundaries bring
// into or take out of the branch's cells, added to BOUNDARY_SOURCE_SINK.
#pragma once

namespace tv {

// For every active state variable in list order, of the branch BRANCH_INDEX of
// waterbody JW with KT, CURRENT_UPSTREAM_SEGMENT and CURRENT_DOWNSTREAM_SEGMENT
// set by the caller; sets CONSTITUENT_INDEX and ACTIVE_CONSTITUENT_POSITION.
// Also records the head-boundary fluxes of the step (g/s per layer) in
// UPSTREAM_HEAD_CONSTITUENT_FLUX and DOWNSTREAM_HEAD_CONSTITUENT_FLUX.
void CONSTITUENT_SOURCES();

}  // namespace tv
