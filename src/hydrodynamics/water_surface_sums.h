// The three per-segment sums of a branch that the water-surface equation
// takes from loop 1.
#pragma once

#include <cstdint>

namespace tv {

// Z_EQ_AREA_DENSITY_SUM (m^5/kg), Z_EQ_RHS (m^3/s) and Z_EQ_MOMENTUM_SUM
// (m^3/s^2) of the branch BRANCH_INDEX of the waterbody JW.
void WATER_SURFACE_SUMS();

// WATER_SURFACE_SUMS in its parts: the sums of the face of segment i inside
// the branch (CURRENT_UPSTREAM_SEGMENT <= i < CURRENT_DOWNSTREAM_SEGMENT),
// from this step's terms of column i and the junctions' momentum of columns
// i and i - 1, column i alone written; then the boundary rows, in order, on
// one thread.
void SURFACE_SUMS_FACE(int32_t i);
void SURFACE_SUMS_BOUNDARY_ROWS();

}  // namespace tv
