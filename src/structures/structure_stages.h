// The structure stages of a trial step: the flows (m^3/s) of the spillways,
// pumps, pipes and gates, each moved out of its upstream segment and into its
// downstream segment as withdrawal, outlet, tributary or outlet-inflow entries
// appended behind the control file's entries. Run in this order, after the
// outlet structures and before the per-branch sources.
#pragma once

namespace tv {

void SPILLWAY_STAGE();
void PUMP_STAGE();
void PIPE_STAGE();
void GATE_STAGE();

}  // namespace tv
