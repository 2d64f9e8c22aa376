// Kinetic source and sink of the nitrogen of refractory dissolved organic matter (g/m^3/s).
#pragma once

namespace tv {

// Works on the cells of the current branch (JW, KT, BRANCH_INDEX,
// CURRENT_UPSTREAM_SEGMENT .. CURRENT_DOWNSTREAM_SEGMENT, layers KT .. KBOT(I)).
void REFRACTORY_DOM_N_KINETICS();

}  // namespace tv
