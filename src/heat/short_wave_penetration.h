// The short wave that passes the surface layer of an open segment: absorbed
// layer by layer with the cells' light extinction, and partly returned as
// heat where the beam meets the bottom.
#pragma once

namespace tv {

// Work values of the stage, deg C m^3/s like HEAT_SOURCE: the short wave
// leaving a cell through its lower face, entering the next layer down,
// absorbed within a layer, and returned as heat where it meets the bottom.
inline double SW_PENETRATING = 0.0;
inline double SW_ENTERING = 0.0;
inline double SW_ABSORBED = 0.0;
inline double SW_BOTTOM_RETURN = 0.0;

// Takes the part (1 - SURFACE_ABSORBED_FRACTION) of the short wave
// SRON(JW) x SHADE(I) that leaves the surface layer out of HEAT_SOURCE(KT, I),
// where the surface exchange had put the whole short wave, spreads it down
// the column by EXT, and gives BOTTOM_SW_HEAT_FRACTION of what meets the
// bottom of each cell back to that cell; every term, times DLT, goes to
// BRANCH_ENERGY_SURFACE(BRANCH_INDEX). The rest of what meets the bottom
// leaves the water and is in no budget. Sets K as its layer loop runs.
//
// How the temperature step calls it: in the heat-source pass, for a segment I
// of the branch loop (CURRENT_UPSTREAM_SEGMENT .. CURRENT_DOWNSTREAM_SEGMENT)
// of a waterbody whose HEAT_EXCHANGE_OFF(JW) is false, only when
// ICE_COVERED(I) is false, right after the segment's SEGMENT_SURFACE_EXCHANGE
// and with the same loop state: JW, KT = WATERBODY_SURFACE_LAYER(JW),
// BRANCH_INDEX and I. Reads SRON(JW) and SHADE(I) as that stage left them
// (WATERBODY_RADIATION of the waterbody has run in the same step), EXT, the
// new-level geometry (H1, LAYER_BOTTOM_DEPTH, CELL_WIDTH, KBOT) and DLT.
void SHORT_WAVE_PENETRATION();

}  // namespace tv
