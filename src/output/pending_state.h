// Shared values that the outputs read and whose owners (the cards, the
// initialisation, the hydrodynamics, the sources and sinks, the time-varying
// inputs) have not declared them yet. Each line moves to its owner's header
// when that lands; nothing here is written by the outputs except where the
// outputs own the value's update (the schedules' next days and indices).
#pragma once

#include <cstdint>

#include "common/array.h"
#include "common/control_scalars.h"
#include "common/fixed_text.h"
#include "common/initial_state.h"
#include "common/model_arrays.h"

namespace tv {

// Run-wide output switches and schedules (cards and initialisation).
inline bool TIME_SERIES_OUTPUT_ON = false;
inline bool WITHDRAWAL_OUTPUT_ON = false;
inline bool RESTART_OUTPUT_ON = false;
inline double TIME_SERIES_NEXT_OUTPUT_DAY = 0.0;
inline double WITHDRAWAL_NEXT_OUTPUT_DAY = 0.0;
inline double RESTART_NEXT_OUTPUT_DAY = 0.0;
inline int32_t TIME_SERIES_OUTPUT_DATE_INDEX = 1;
inline int32_t WITHDRAWAL_OUTPUT_DATE_INDEX = 1;
inline int32_t RESTART_OUTPUT_DATE_INDEX = 1;
inline Text<72> TIME_SERIES_FILE;

// Options decoded at initialisation.
inline bool ICE_ON = false;
inline bool DO_ON = false;
inline bool TRIBUTARIES_PRESENT = false;
inline bool WITHDRAWALS_PRESENT = false;
inline int32_t NACTIVE_CONSTITUENTS = 0;

// Calendar and run texts of initialisation.
inline Text<9> MONTH_NAME;
inline int32_t GDAY = 0;

// Geometry extremes of initialisation and the active-grid changes.
inline int32_t NACTIVE_CELLS = 0;
inline double MIN_SEGMENT_LENGTH = 1.0e10;
inline double MAX_SEGMENT_LENGTH = 0.0;
inline double MIN_LAYER_THICKNESS = 1.0e10;
inline double MAX_LAYER_THICKNESS = 0.0;

// Time-step bookkeeping of the end-of-step update.
inline double ELTMJD = 0.0;
inline double DLTAV = 0.0;
inline double MINDLT = 0.0;
inline double JDMIN = 0.0;
inline int32_t KMIN = 1;
inline int32_t IMIN = 1;

// Entries in use in the step (sources and sinks).
inline int32_t NTRIBUTARIES_IN_STEP = 0;
inline int32_t NWITHDRAWALS_IN_STEP = 0;

// Outlet-structure flows (structure, branch), allocated by initialisation.
inline Array<Real, 2> QSTR{"QSTR"};

// Highest unit handed out for the run's files (time-varying inputs).
inline int32_t LAST_UNIT = 0;

}  // namespace tv
