// The algal pass of the kinetic rates: light, phosphorus, nitrogen and silica
// limitation of every algal group in the cells of a branch and the growth,
// respiration, excretion, mortality (1/s) and net settling (g/m^3/s) they give.
#pragma once

namespace tv {

// Runs on the calling thread after the cell pass of KINETIC_RATES, for the
// branch context JW, KT, BRANCH_INDEX, CURRENT_UPSTREAM_SEGMENT ..
// CURRENT_DOWNSTREAM_SEGMENT; reads EXT, the temperature multipliers and the
// oxygen and phosphate-sorption factors of the step.
void ALGAL_PASS();

}  // namespace tv
