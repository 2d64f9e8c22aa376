// Transport unit: advection and diffusion of one scalar field (temperature or a
// constituent) over the layer x segment grid of every waterbody. This header
// declares the lifetime operations of the unit's private work arrays.
#pragma once

namespace tv {

// Allocate the unit's work arrays from the grid dimensions, and zero the face
// fluxes, the diagonals of the implicit vertical equation and the per-step
// coefficients that the first transport reads before it writes them.
void ALLOCATE_TRANSPORT_ARRAYS();

// Free the unit's work arrays and the model arrays that the unit owns at the
// end of a run (the four vertical diagonals and the four vertical limiter
// weights). Safe when nothing was allocated and when called twice.
void RELEASE_TRANSPORT_ARRAYS();

}  // namespace tv
