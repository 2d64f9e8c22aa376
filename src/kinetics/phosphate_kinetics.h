// Kinetic source and sink of dissolved phosphate (g/m^3/s): uptake and
// respiration of the organisms, decay of organic matter, CBOD and sediment,
// release under anoxia and the settling of the sorbed part.
#pragma once

namespace tv {

// Works on the cells of the current branch (JW, KT, BRANCH_INDEX,
// CURRENT_UPSTREAM_SEGMENT .. CURRENT_DOWNSTREAM_SEGMENT, layers KT .. KBOT(I)).
void PHOSPHATE_KINETICS();

}  // namespace tv
