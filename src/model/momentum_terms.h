// Advection, diffusion and gravity terms of the horizontal momentum of the
// cells at a branch's faces (m^3/s^2).
#pragma once

namespace tv {

// For the branch BRANCH_INDEX of the waterbody JW.
void MOMENTUM_TERMS();

}  // namespace tv
