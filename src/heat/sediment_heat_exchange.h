// The heat exchanged between the water column of a segment and the sediment
// under it.
#pragma once

namespace tv {

// Adds to HEAT_SOURCE(K, I) of every layer K = KT .. KBOT(I) of segment I the
// exchange with the sediment under the cell's bottom strip, and each term
// times DLT to BRANCH_ENERGY_SEDIMENT(BRANCH_INDEX). Sets K as its layer loop
// runs.
//
// How the temperature step calls it: in the heat-source pass, for every
// segment I of the branch loop (CURRENT_UPSTREAM_SEGMENT ..
// CURRENT_DOWNSTREAM_SEGMENT) of a waterbody whose HEAT_EXCHANGE_OFF(JW) is
// false, ice-covered or not, after the segment's SEGMENT_SURFACE_EXCHANGE
// (and SHORT_WAVE_PENETRATION where it runs), with JW,
// KT = WATERBODY_SURFACE_LAYER(JW), BRANCH_INDEX and I set. Reads T2, the
// new-level CELL_WIDTH, KBOT(I), SEGMENT_LENGTH(I) and DLT.
void SEDIMENT_HEAT_EXCHANGE();

}  // namespace tv
