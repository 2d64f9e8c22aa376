// Adding and removing one surface layer of one branch: every array of the
// model gets its values in the new and the reshaped cells of the branch's
// segments and boundary columns.
#pragma once

namespace tv {

// The new surface layer KT (one above the former surface layer KT + 1) of the
// branch CURRENT_UPSTREAM_SEGMENT .. CURRENT_DOWNSTREAM_SEGMENT of the
// waterbody JW: the water above the top of layer KT + 1 moves into layer KT,
// which takes the former surface cell's state; layer KT + 1 becomes a full
// cell. Ends with the kinetic rates of the branch when constituents are on.
void ADD_SURFACE_LAYER();

// The removed surface layer KT - 1 of the same branch merged into the new
// surface layer KT: areas added, temperature, concentrations and kinetic
// sources area-weighted, velocities face-area weighted, and the removed
// layer's flow, turbulence and constituent state cleared.
void REMOVE_SURFACE_LAYER();

}  // namespace tv
