// Hydrostatic pressure of the cells of a branch (Pa) and the baroclinic
// pressure gradient across each face (m^3/s^2).
#pragma once

#include <cstdint>

namespace tv {

// For segment i of the branch BRANCH_INDEX of the waterbody JW: the pressure
// down its column (column i alone written), and the gradient across its face
// (read from columns i and i + 1, written to column i).
void PRESSURE_COLUMN(int32_t i);
void PRESSURE_GRADIENT_FACE(int32_t i);

// For the branch BRANCH_INDEX of the waterbody JW over the loop range.
void HYDROSTATIC_PRESSURE();

}  // namespace tv
