// Macrophytes of group m in the columns of each segment (g/m^3 and g): growth,
// respiration, mortality and upward spread.
#pragma once

namespace tv {

// Works on the cells of the current branch (JW, KT, BRANCH_INDEX,
// CURRENT_UPSTREAM_SEGMENT .. CURRENT_DOWNSTREAM_SEGMENT, layers KT .. KBOT(I)).
void MACROPHYTE_KINETICS(int m);

}  // namespace tv
