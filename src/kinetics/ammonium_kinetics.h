// Kinetic source and sink of ammonium (g/m^3/s): uptake by preference, release
// by respiration and decay, nitrification and release from the bottom.
#pragma once

namespace tv {

// Works on the cells of the current branch (JW, KT, BRANCH_INDEX,
// CURRENT_UPSTREAM_SEGMENT .. CURRENT_DOWNSTREAM_SEGMENT, layers KT .. KBOT(I)).
void AMMONIUM_KINETICS();

}  // namespace tv
