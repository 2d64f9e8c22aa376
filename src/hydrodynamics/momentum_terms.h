// Advection, diffusion and gravity terms of the horizontal momentum of the
// cells at a branch's faces (m^3/s^2).
#pragma once

#include <cstdint>

namespace tv {

// For the branch BRANCH_INDEX of the waterbody JW.
void MOMENTUM_TERMS();

// The terms of the face of segment i, CURRENT_UPSTREAM_SEGMENT - 1 <= i <=
// CURRENT_DOWNSTREAM_SEGMENT; column i alone is written.
void MOMENTUM_FACE(int32_t i);

}  // namespace tv
