// Kinetic source and sink of the phosphorus of labile dissolved organic matter (g/m^3/s).
#pragma once

namespace tv {

// Works on the cells of the current branch (JW, KT, BRANCH_INDEX,
// CURRENT_UPSTREAM_SEGMENT .. CURRENT_DOWNSTREAM_SEGMENT, layers KT .. KBOT(I)).
void LABILE_DOM_P_KINETICS();

}  // namespace tv
