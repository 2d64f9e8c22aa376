// Organic sediment of each cell (g/m^3 of cell volume): settling of organic
// matter and algae onto the bottom, decay, burial and down-slope movement.
#pragma once

namespace tv {

// Works on the cells of the current branch (JW, KT, BRANCH_INDEX,
// CURRENT_UPSTREAM_SEGMENT .. CURRENT_DOWNSTREAM_SEGMENT, layers KT .. KBOT(I)).
void SEDIMENT_KINETICS();

}  // namespace tv
