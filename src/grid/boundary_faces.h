// The faces at the edges of the active grid of a waterbody, which carry no
// flux: they are cleared after every change of its surface layer.
#pragma once

namespace tv {

// For every branch of the waterbody JW with the surface layer KT: the
// horizontal fluxes of the faces upstream of CUS and at the branch's last
// segment, the vertical flux, pressure and eddy viscosity of the row above KT
// (boundary columns included) and the vertical flux through each active
// segment's bed.
void CLEAR_BOUNDARY_FACES();

}  // namespace tv
