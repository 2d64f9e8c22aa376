// Kinetic source and sink of refractory particulate organic matter (g/m^3/s): what the labile pool passes on, macrophyte mortality, decay and settling.
#pragma once

namespace tv {

// Works on the cells of the current branch (JW, KT, BRANCH_INDEX,
// CURRENT_UPSTREAM_SEGMENT .. CURRENT_DOWNSTREAM_SEGMENT, layers KT .. KBOT(I)).
void REFRACTORY_POM_KINETICS();

}  // namespace tv
