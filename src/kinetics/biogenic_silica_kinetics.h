// Kinetic source and sink of particulate biogenic silica (g/m^3/s): algal
// mortality, decay and settling.
#pragma once

namespace tv {

// Works on the cells of the current branch (JW, KT, BRANCH_INDEX,
// CURRENT_UPSTREAM_SEGMENT .. CURRENT_DOWNSTREAM_SEGMENT, layers KT .. KBOT(I)).
void BIOGENIC_SILICA_KINETICS();

}  // namespace tv
