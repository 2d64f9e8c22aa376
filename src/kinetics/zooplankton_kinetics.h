// Kinetic source and sink of every zooplankton group (g/m^3/s): growth by
// feeding, respiration, mortality and predation.
#pragma once

namespace tv {

// Works on the cells of the current branch (JW, KT, BRANCH_INDEX,
// CURRENT_UPSTREAM_SEGMENT .. CURRENT_DOWNSTREAM_SEGMENT, layers KT .. KBOT(I)).
void ZOOPLANKTON_KINETICS();

}  // namespace tv
