// Kinetic source and sink of total inorganic carbon (g/m^3/s): uptake and
// respiration of the organisms, decay and exchange of carbon dioxide with the
// air.
#pragma once

namespace tv {

// Works on the cells of the current branch (JW, KT, BRANCH_INDEX,
// CURRENT_UPSTREAM_SEGMENT .. CURRENT_DOWNSTREAM_SEGMENT, layers KT .. KBOT(I)).
void INORGANIC_CARBON_KINETICS();

}  // namespace tv
