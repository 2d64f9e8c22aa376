// Boundary columns of a branch: the temperatures (deg C), concentrations
// (g/m^3) and densities (kg/m^3) of the two boundary segments that its end
// kinds prescribe, the upstream inflow with its temperature and
// concentrations, and the segment range of the branch's hydrodynamic loops.
#pragma once

#include <cstdint>

// LOOP_FIRST_SEGMENT and LOOP_LAST_SEGMENT live with the other shared loop indices.
#include "common/run_state.h"

namespace tv {

// For the branch BRANCH_INDEX of the waterbody JW (surface layer KT): sets
// CURRENT_UPSTREAM_SEGMENT, CURRENT_DOWNSTREAM_SEGMENT, the loop range, QIN,
// TIN and CIN of the branch, and the columns CUS-1 and the last segment + 1.
void BOUNDARY_COLUMNS();

}  // namespace tv
