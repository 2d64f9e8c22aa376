// Nitrogen of the organic sediment of each cell (g/m^3): what settles onto the
// bottom, less its decay and burial, plus the nitrate taken up by the sediment.
#pragma once

namespace tv {

// Works on the cells of the current branch (JW, KT, BRANCH_INDEX,
// CURRENT_UPSTREAM_SEGMENT .. CURRENT_DOWNSTREAM_SEGMENT, layers KT .. KBOT(I)).
void SEDIMENT_N_KINETICS();

}  // namespace tv
