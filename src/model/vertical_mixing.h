// Vertical eddy viscosity and diffusivity (m^2/s) of every face of a branch,
// with the diffusivity that heat and constituents use.
#pragma once

namespace tv {

// For the branch BRANCH_INDEX of the waterbody JW over the loop range;
// keps_closure: the waterbody's closure leaves cell-centre values that are
// averaged onto the faces (KEPS_CLOSURE_ON).
void VERTICAL_MIXING(bool keps_closure);

}  // namespace tv
