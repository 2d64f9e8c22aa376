// The algal pass of the kinetic rates: light, phosphorus, nitrogen and silica
// limitation of every algal group in the cells of a branch and the growth,
// respiration, excretion, mortality (1/s) and net settling (g/m^3/s) they give.
#pragma once

namespace tv {

// For the branch context JW, KT, BRANCH_INDEX, after the cell pass of
// KINETIC_RATES has done segment i: every algal group in the cells of
// segment i. Reads EXT, the temperature multipliers and the oxygen and
// phosphate-sorption factors of the step in segment i only, and writes
// nothing outside segment i, so that segments may run on different threads.
void ALGAL_PASS_SEGMENT(int i);

// ALGAL_PASS_SEGMENT for every segment CURRENT_UPSTREAM_SEGMENT ..
// CURRENT_DOWNSTREAM_SEGMENT, on a team when the branch is large enough.
void ALGAL_PASS();

}  // namespace tv
