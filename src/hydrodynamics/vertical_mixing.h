// Vertical eddy viscosity and diffusivity (m^2/s) of every face of a branch,
// with the diffusivity that heat and constituents use.
#pragma once

#include <cstdint>

#include "hydrodynamics/mixing_length_closures.h"

namespace tv {

// For the branch BRANCH_INDEX of the waterbody JW over the loop range;
// keps_closure: the waterbody's closure leaves cell-centre values that are
// averaged onto the faces (KEPS_CLOSURE_ON).
void VERTICAL_MIXING(bool keps_closure);

// VERTICAL_MIXING in its parts, for a caller that takes the column work of
// several steps in one pass. The algebraic closure of the face of segment i
// with its floor (column i alone written; it reads this step's wind and
// junction inflow stress of column i); the faces' work up to the
// diffusivity of each segment, without the algebraic closures when the
// caller has taken them (algebraic_faces_done); then the transport's capped
// copy of the diffusivity and full mixing under a density inversion, column
// i alone.
void ALGEBRAIC_FACE_MIXING(int32_t i, MixingClosure closure);
void VERTICAL_MIXING_OF_FACES(bool keps_closure, bool algebraic_faces_done);
void TRANSPORT_DIFFUSIVITY_COLUMN(int32_t i);

}  // namespace tv
