// Kinetic source and sink of nitrate (g/m^3/s): uptake by algae and epiphyton,
// nitrification, denitrification and uptake by the sediment.
#pragma once

namespace tv {

// The nitrate share of the nitrogen uptake of the group being processed.
inline double NO3_PREFERENCE = 0.0;

// Works on the cells of the current branch (JW, KT, BRANCH_INDEX,
// CURRENT_UPSTREAM_SEGMENT .. CURRENT_DOWNSTREAM_SEGMENT, layers KT .. KBOT(I)).
void NITRATE_KINETICS();

}  // namespace tv
