// Kinetics unit: the water-quality kinetics of every state variable, epiphyton,
// sediment and macrophytes, with the unit's private work arrays
// (kinetics/kinetics_work.h). Rates are per second, concentrations g/m^3,
// kinetic source/sink terms g/m^3/s.
//
// How a caller runs the two rate operations for one branch (the constituent
// step in a kinetics pass when KINETIC_RATES_ON, the initialisation for every
// branch when CONSTITUENTS_ON, the grid changes for a changed branch when
// CONSTITUENTS_ON). Set the loop state
//   JW                          the waterbody,
//   KT                          WATERBODY_SURFACE_LAYER(JW),
//   BRANCH_INDEX                the branch,
//   CURRENT_UPSTREAM_SEGMENT    CUS(BRANCH_INDEX) (BRANCH_UP_SEGMENT at initialisation),
//   CURRENT_DOWNSTREAM_SEGMENT  BRANCH_DOWN_SEGMENT(BRANCH_INDEX),
// then call KINETICS() and right after it KINETIC_RATES(). Both work on the
// cells KT .. KBOT(I) of the segments CURRENT_UPSTREAM_SEGMENT ..
// CURRENT_DOWNSTREAM_SEGMENT, leave every other cell as it was, change none
// of the loop state and allocate nothing. They read T1 of the new level, the
// stored concentrations (CONSTITUENT_CONCENTRATION, clamped at 0), TISS, the
// sediment pools, the geometry of the start of the step (CELL_AREA, CELL_WIDTH,
// H2, KTI) and, for the light, WATER_EXTINCTION as the inputs left it.
#pragma once

namespace tv {

// Allocate the unit's seventeen work arrays from the dimensions.
void ALLOCATE_KINETICS_ARRAYS();

// Free them; safe when nothing was allocated and when called twice.
void RELEASE_KINETICS_ARRAYS();

// Temperature rate multipliers of the branch's cells from T1: the rising limb
// of nitrification, denitrification, organic-matter and sediment decay, and
// the rising and falling limbs and their product of every algal group on,
// every epiphyton and macrophyte group on in JW and, with ZOOPLANKTON_ON, every
// zooplankton group. A curve outside its domain (equal temperatures of a limb,
// a fraction not strictly between 0 and 1) is never evaluated: the input
// refuses it wherever a state variable reads it, and elsewhere its
// multipliers keep what they held (their fill 0 in a run that never uses them).
void KINETICS();

// Rates and factors of the branch's cells: the cell pass (oxygen factors;
// sediment, nitrogen, organic-matter, CBOD and SOD rates; phosphate sorption
// and sorbed-phosphate settling; organic P and N ratios; EXT and the macrophyte
// column extinctions; the zooplankton rates), each segment followed by its
// algal and macrophyte passes; the segments shared among the thread team set
// by the control file, one contiguous block of whole segments per thread,
// when the branch is large enough and a team may start there, else run on
// the calling thread, with the same bits either way.
void KINETIC_RATES();

// Without constituents no kinetics pass refreshes the light extinction, yet
// the heat budget reads EXT in every step: for every waterbody whose
// extinction comes from its file, each active cell (and each macrophyte column
// coefficient of the cell) takes the file value in force, WATER_EXTINCTION.
// INTERPOLATE_INPUTS calls it at the head of every step when CONSTITUENTS_ON
// is false, once the file values of the step are in force; it changes no
// loop state.
void LIGHT_EXTINCTION_FROM_FILE();

}  // namespace tv
