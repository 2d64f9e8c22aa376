// Kinetic source and sink of iron (g/m^3/s): settling and release from the
// bottom under low oxygen.
#pragma once

namespace tv {

// Works on the cells of the current branch (JW, KT, BRANCH_INDEX,
// CURRENT_UPSTREAM_SEGMENT .. CURRENT_DOWNSTREAM_SEGMENT, layers KT .. KBOT(I)).
void IRON_KINETICS();

}  // namespace tv
