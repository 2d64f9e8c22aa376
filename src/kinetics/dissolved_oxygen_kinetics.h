// Kinetic source and sink of dissolved oxygen (g/m^3/s): production and
// respiration of the organisms, decay, nitrification, sediment and bottom
// demand and reaeration at the surface.
#pragma once

namespace tv {

// Works on the cells of the current branch (JW, KT, BRANCH_INDEX,
// CURRENT_UPSTREAM_SEGMENT .. CURRENT_DOWNSTREAM_SEGMENT, layers KT .. KBOT(I)).
// Sets I to each segment while it computes the segment's reaeration.
void DISSOLVED_OXYGEN_KINETICS();

}  // namespace tv
