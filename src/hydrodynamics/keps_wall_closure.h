// The k-epsilon closure with a log-law wall function at the bed: k [m^2/s^2]
// and epsilon [m^2/s^3] of a water column, advected with the flow, and the
// vertical eddy viscosity and diffusivity [m^2/s] that follow from them.
#pragma once

namespace tv {

// The closure of segment I of branch BRANCH_INDEX in waterbody JW, surface
// layer KT (all set by the caller), for segments TKE_UPSTREAM_SEGMENT(JW) ..
// TKE_DOWNSTREAM_SEGMENT(JW) - 1 in increasing order. Writes what
// KEPS_CLOSURE writes, and BOTTOM_FRICTION_VELOCITY(I); under the rough-wall
// law also the segment's LOG_LAW_CONSTANT and BOTTOM_FRICTION. Resets the
// column before the branch's first segment to the floors of k and epsilon,
// and copies its column into the one after the branch's last segment.
void KEPS_WALL_CLOSURE();

}  // namespace tv
