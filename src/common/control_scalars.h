// Single values of the control file that are no model array: the calendar
// year of the start, the length of the time-step schedule and its smallest
// step, and the switches and list lengths of the run-wide outputs (time
// series at chosen cells, withdrawal outputs at chosen segments, restart
// files). The start and end days and the restart-in word live with the run
// state (common/run_state.h).
#pragma once

#include <cstdint>

#include "common/fixed_text.h"

namespace tv {

// Calendar year of the start day.
inline int32_t YEAR = 0;

// Time-step schedule: number of intervals and the smallest step, s.
inline int32_t DLT_DATE_COUNT = 0;
inline double DLT_MINIMUM = 0.0;

// Time series at chosen cells.
inline Text<8> TIME_SERIES_OUTPUT_WORD;
inline int32_t TIME_SERIES_OUTPUT_DATE_COUNT = 0;
inline int32_t TIME_SERIES_SEGMENT_COUNT = 0;

// Outflows of the structures and withdrawals at chosen segments.
inline Text<8> WITHDRAWAL_OUTPUT_WORD;
inline int32_t WITHDRAWAL_OUTPUT_DATE_COUNT = 0;
inline int32_t WITHDRAWAL_OUTPUT_SEGMENT_COUNT = 0;

// Restart files written during the run.
inline Text<8> RESTART_OUTPUT_WORD;
inline int32_t RESTART_OUTPUT_DATE_COUNT = 0;

}  // namespace tv
