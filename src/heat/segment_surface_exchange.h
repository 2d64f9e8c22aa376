// The surface heat exchange of one segment in a step: its shading, and the
// heat that the atmosphere gives to or takes from its surface cell.
#pragma once

namespace tv {

// Renews SHADE(I) where SHADE_CALC(I) is set; for an open segment
// (ICE_COVERED(I) false) adds the surface exchange, by the term-by-term
// balance (TERM(JW)) or the equilibrium temperature, to HEAT_SOURCE(KT, I)
// and, times DLT, to BRANCH_ENERGY_SURFACE(BRANCH_INDEX).
//
// How the temperature step calls it: in the heat-source pass, for every
// segment I = CURRENT_UPSTREAM_SEGMENT .. CURRENT_DOWNSTREAM_SEGMENT of every
// branch of a waterbody whose HEAT_EXCHANGE_OFF(JW) is false, ice-covered or
// not, with JW, KT = WATERBODY_SURFACE_LAYER(JW), BRANCH_INDEX and I set,
// after WATERBODY_RADIATION of the same waterbody in the same step and before
// the segment's SHORT_WAVE_PENETRATION. Reads T2(KT, I), CELL_WIDTH(KT, I),
// SEGMENT_LENGTH(I), DLT and the waterbody's meteorology.
void SEGMENT_SURFACE_EXCHANGE();

}  // namespace tv
