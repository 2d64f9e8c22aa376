// Kinetic source and sink of dissolved silica (g/m^3/s): algal and epiphyton
// uptake, decay of particulate biogenic silica and of sediment, release from
// the bottom and settling of the sorbed part.
#pragma once

namespace tv {

// Works on the cells of the current branch (JW, KT, BRANCH_INDEX,
// CURRENT_UPSTREAM_SEGMENT .. CURRENT_DOWNSTREAM_SEGMENT, layers KT .. KBOT(I)).
void DISSOLVED_SILICA_KINETICS();

}  // namespace tv
