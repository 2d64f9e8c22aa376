// Kinetic source and sink of labile particulate organic matter (g/m^3/s): mortality of the organisms, zooplankton egestion and grazing, decay, transfer to the refractory pool and settling.
#pragma once

namespace tv {

// Works on the cells of the current branch (JW, KT, BRANCH_INDEX,
// CURRENT_UPSTREAM_SEGMENT .. CURRENT_DOWNSTREAM_SEGMENT, layers KT .. KBOT(I)).
void LABILE_POM_KINETICS();

}  // namespace tv
