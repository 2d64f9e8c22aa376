// Kinetic source and sink of algal group g (g/m^3/s): growth, respiration,
// excretion, mortality, settling and grazing.
#pragma once

namespace tv {

// Works on the cells of the current branch (JW, KT, BRANCH_INDEX,
// CURRENT_UPSTREAM_SEGMENT .. CURRENT_DOWNSTREAM_SEGMENT, layers KT .. KBOT(I)).
void ALGAE_KINETICS(int g);

}  // namespace tv
