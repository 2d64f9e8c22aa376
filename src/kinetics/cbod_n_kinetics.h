// Kinetic source and sink of the nitrogen of CBOD group g (g/m^3/s): decay
// and settling.
#pragma once

namespace tv {

// Works on the cells of the current branch (JW, KT, BRANCH_INDEX,
// CURRENT_UPSTREAM_SEGMENT .. CURRENT_DOWNSTREAM_SEGMENT, layers KT .. KBOT(I)).
void CBOD_N_KINETICS(int g);

}  // namespace tv
