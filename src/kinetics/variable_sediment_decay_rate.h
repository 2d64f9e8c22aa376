// Decay rate of the organic sediment of each cell (1/s) following the quality
// of what settles into it.
#pragma once

namespace tv {

// Works on the cells of the current branch (JW, KT, BRANCH_INDEX,
// CURRENT_UPSTREAM_SEGMENT .. CURRENT_DOWNSTREAM_SEGMENT, layers KT .. KBOT(I)).
void VARIABLE_SEDIMENT_DECAY_RATE();

}  // namespace tv
