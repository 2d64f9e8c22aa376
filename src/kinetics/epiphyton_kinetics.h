// Epiphyton of group e on the cell surfaces (g/m^2): growth, respiration,
// excretion, mortality and burial.
#pragma once

namespace tv {

// Works on the cells of the current branch (JW, KT, BRANCH_INDEX,
// CURRENT_UPSTREAM_SEGMENT .. CURRENT_DOWNSTREAM_SEGMENT, layers KT .. KBOT(I)).
void EPIPHYTON_KINETICS(int e);

}  // namespace tv
