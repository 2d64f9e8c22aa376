// Switches decoded from the option words at initialisation, the presence flags
// of the kinds of source and structure, and the run flags that the start of a
// run sets. The per-entity flags are model arrays (the tables); the ones here
// are single values for the whole run. None of them is stored in a restart
// file: every run decodes them again from its own control file.
#pragma once

#include "common/array.h"
#include "common/model_arrays.h"

namespace tv {

inline bool MACROPHYTES_ON = false;

// The model has at least one item of the kind.
inline bool BARRIERS_PRESENT = false;
inline bool GATES_PRESENT = false;
inline bool PIPES_PRESENT = false;
inline bool PUMPS_PRESENT = false;
inline bool SPILLWAYS_PRESENT = false;
inline bool TRIBUTARIES_PRESENT = false;  // also raised by a lateral structure with a receiving segment
inline bool WITHDRAWALS_PRESENT = false;  // also raised by every lateral structure

// Run-wide output switches.
inline bool RESTART_OUTPUT_ON = false;
inline bool WITHDRAWAL_OUTPUT_ON = false;
inline bool TIME_SERIES_OUTPUT_ON = false;
inline bool FLUX_TABLE_OPTION_ON = true;

// Run-wide constituent switches.
inline bool DO_ON = false;
inline bool ZOOPLANKTON_ON = false;           // some zooplankton group is on
inline bool DERIVED_CONSTITUENTS_ON = false;  // some derived output of some waterbody is on
inline bool SUSPENDED_SOLIDS_ON = false;      // some suspended-solids group is on
inline bool KINETIC_RATES_ON = false;         // a state variable other than dissolved solids and generics, the
                                              // sediment, epiphyton or macrophytes are on

// Run flags.
inline bool ICE_ON = false;         // ice is computed in some waterbody
inline bool KINETICS_DUE = false;   // the kinetic rates are computed in the coming step
inline bool WINTER_SEASON = false;  // the ice computation's winter rule applies
inline bool VOLUME_CHECK = true;
inline bool LAYER2_WARNED = false;

}  // namespace tv
