// Ice cover of the segments of a branch: formed from supercooled surface
// water, grown by conduction to a cold ice surface, melted at the top and at
// the bottom, and the heat it exchanges with the surface cells.
#pragma once

#include <cstdint>

namespace tv {

// Properties of ice that the model fixes.
constexpr double ICE_CONDUCTIVITY = 2.12;        // thermal conductivity, W/m/deg C
constexpr double ICE_THICKNESS_LIMIT = 0.005;    // thinner ice is removed and thinner new ice does not form, m
constexpr double ICE_MELT_TEMPERATURE = 0.0;     // the ice-water interface and the melting point, deg C

// Work values of the detailed method: the temperature of the ice surface
// (deg C), its heat imbalance (W/m^2) and the passes that its iteration took
// for the last covered segment.
inline double ICE_SURFACE_TEMPERATURE = 0.0;
inline double ICE_SURFACE_IMBALANCE = 0.0;
inline int32_t ICE_SURFACE_PASSES = 0;

// For every segment I = CURRENT_UPSTREAM_SEGMENT .. CURRENT_DOWNSTREAM_SEGMENT
// of branch BRANCH_INDEX: updates ICETH(I) by the waterbody's method (the
// detailed balance of the ice surface when DETAILED_ICE(JW), otherwise the
// simple growth law), adds the heat exchanged with the ice to HEAT_SOURCE(KT,
// I) and, times DLT, to BRANCH_ENERGY_ICE(BRANCH_INDEX), applies the winter
// rule of the detailed method, and leaves ICE_COVERED(I) = (ICETH(I) > 0) and
// ICE_FREE_FACTOR(I) 0 under ice, 1 open. Also sets SEGMENT_ICE_COLD and
// BRANCH_ICE_COVERED(BRANCH_INDEX) of the branch, and I as its segment loop
// runs.
//
// How the temperature step calls it: in the heat-source pass, once per branch
// of a waterbody whose HEAT_EXCHANGE_OFF(JW) is false and whose
// ICE_COMPUTATION_ON(JW) is true, after the branch's segment loop of
// SEGMENT_SURFACE_EXCHANGE, SHORT_WAVE_PENETRATION and SEDIMENT_HEAT_EXCHANGE
// and before its FLOW_HEAT_TERMS, with JW, KT = WATERBODY_SURFACE_LAYER(JW),
// BRANCH_INDEX, CURRENT_UPSTREAM_SEGMENT = CUS(BRANCH_INDEX) and
// CURRENT_DOWNSTREAM_SEGMENT = BRANCH_DOWN_SEGMENT(BRANCH_INDEX) set.
// ICE_COVERED must still hold what the previous step left. Reads T2, RHO,
// H2, the new-level CELL_WIDTH, BATHYMETRY_WIDTH, KTI, KBOT, SEGMENT_LENGTH,
// DLT, WINTER_SEASON, the waterbody's ice parameters, meteorology, SRON,
// LONGWAVE_ATM, SHADE, and ET and CSHE as the equilibrium method last left
// them for the segment (0 in a term-by-term waterbody).
void BRANCH_ICE_COVER();

}  // namespace tv
