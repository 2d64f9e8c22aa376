// Hydrostatic pressure of the cells of a branch (Pa) and the baroclinic
// pressure gradient across each face (m^3/s^2).
#pragma once

namespace tv {

// For the branch BRANCH_INDEX of the waterbody JW over the loop range.
void HYDROSTATIC_PRESSURE();

}  // namespace tv
