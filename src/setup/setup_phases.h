// The phases of INITIALIZE_MODEL that come before the geometry, each an
// operation of its own. They read and write the shared model state; the
// comment of each says what it sets and which run it concerns. Called once per
// run, in the order of this header, by INITIALIZE_MODEL.
#pragma once

namespace tv {

// Counters, sums and work arrays to zero on every start; on a new run also the
// water-column state and the balances (surface layer 2, ZMIN -1000, the
// limiting cell (1, 1)); growth limitations and the ice-free factor to 1.
void RESET_STATE();

// Running minima, output text tables, right-justified variable names, blank
// title line 11 and status text, group counts zeroed without constituents,
// the light-extinction field, the logical start values, the presence flags.
void SET_START_VALUES();

// The option words of the output, interpolation, balance, heat, transport,
// friction, geometry and structure-position options, the constituent-gated
// switches and the detailed-ice flag.
void DECODE_OPTION_WORDS();

// Leap year, ice, end-of-run, kinetics-due and winter flags, the barrier cells
// and the extinction coefficients of waterbodies whose extinction is read.
void SET_RUN_FLAGS();

// The switches of the constituent groups (only when constituents are on).
void DECODE_CONSTITUENT_SWITCHES();

// Warnings on oxygen not simulated beside kinetics that read it, and on a
// waterbody that needs the carbonate system with its pH output off.
void NOTE_KINETIC_SETTINGS();

// The kind of every branch end, the receiving branches, the per-waterbody
// external-head and zero-slope flags and the turbulence wall flags.
void CLASSIFY_BRANCH_BOUNDARIES();

// The titles of the kinetic-flux slots.
void SET_KINETIC_FLUX_NAMES();

// Per-day rates to per-second (only when constituents are on); slope angle,
// sine and cosine of every branch.
void CONVERT_RATES();

// Clock, counters and schedule positions of a new run; every date list filled
// past the end of the run after its listed dates; the calendar day count and
// the first stable time step.
void SET_START_TIME();

// Branch and waterbody of both ends of every spillway, pipe, gate and pump,
// NSTRUCTMAX raised for structures at branch ends, the per-outlet arrays and
// their point or line sinks.
void CONNECT_STRUCTURES();

// The active constituents, the constituents every source carries and the
// derived and kinetic-flux outputs of every waterbody (only when constituents
// are on).
void BUILD_CONSTITUENT_LISTS();

// One warning line for each method word that matches none of its card's
// words (transport, heat exchange, ice, closure, reaeration type) and each
// reaeration equation that its type does not list, where the word decides
// something in this run; the default or the floor still runs.
void NOTE_OPTION_WORDS();

// Month name, month number and day of the month from the running day count,
// moving on to the next year when the count has passed the end of the year.
void GREGORIAN_DATE();

}  // namespace tv
