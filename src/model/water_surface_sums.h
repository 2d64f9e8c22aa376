// The three per-segment sums of a branch that the water-surface equation
// takes from loop 1.
#pragma once

namespace tv {

// Z_EQ_AREA_DENSITY_SUM (m^5/kg), Z_EQ_RHS (m^3/s) and Z_EQ_MOMENTUM_SUM
// (m^3/s^2) of the branch BRANCH_INDEX of the waterbody JW.
void WATER_SURFACE_SUMS();

}  // namespace tv
