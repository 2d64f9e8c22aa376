// Carbon of the organic sediment of each cell (g/m^3): what settles onto the
// bottom with the organic matter, less its decay and burial.
#pragma once

namespace tv {

// Works on the cells of the current branch (JW, KT, BRANCH_INDEX,
// CURRENT_UPSTREAM_SEGMENT .. CURRENT_DOWNSTREAM_SEGMENT, layers KT .. KBOT(I)).
void SEDIMENT_C_KINETICS();

}  // namespace tv
