// Vertical eddy viscosity and diffusivity (m^2/s) at the interfaces of a
// segment's face, from the waterbody's turbulence closure.
#pragma once

#include <cstdint>

#include "hydrodynamics/mixing_length_closures.h"

namespace tv {

// Interfaces KT .. face bottom layer - 1 of the face of segment I (branch
// BRANCH_INDEX, waterbody JW): VERTICAL_SHEAR_SQUARED, VERTICAL_EDDY_VISCOSITY
// and VERTICAL_EDDY_DIFFUSIVITY.
void EDDY_VISCOSITY();

// The same for an algebraic closure at the face of segment i, touching
// column i alone (the k-epsilon closures excluded), so that faces can run
// side by side.
void ALGEBRAIC_EDDY_VISCOSITY(int32_t i, MixingClosure closure);

// Whether the waterbody jw runs a k-epsilon closure, which leaves cell-centre
// values for the branch loop to average onto the faces.
bool KEPS_CLOSURE_ON(int32_t jw);

// The closures' once-per-run notes in tv.wrn, written at initialisation.
void NOTE_CLOSURES();

}  // namespace tv
