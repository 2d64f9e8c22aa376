// Scalars of the model state that the initialisation starts and the time loop
// carries: the time-step bookkeeping, the positions of the run-wide output
// schedules, the extremes of the grid and the per-step work values.
#pragma once

#include <cstdint>

namespace tv {

// Time step.
inline int32_t DLT_INTERVAL = 1;   // current interval of DLT_DATE, DLT_MAXIMUM, DLT_FRACTION
inline double DLT_STABLE = 0.0;    // stable time step, s
inline double MINDLT = 0.0;        // smallest time step so far, s
inline int32_t KMIN = 1;           // cell that last fell below the minimum step
inline int32_t IMIN = 1;

// Step statistics that the end-of-step update keeps: days since START_DAY,
// the average step (s) and the day at which the smallest step of the run was
// taken.
inline double ELTMJD = 0.0;
inline double DLTAV = 0.0;
inline double JDMIN = 0.0;

// Run-wide output schedules: position in the date list and next output day.
inline int32_t TIME_SERIES_OUTPUT_DATE_INDEX = 1;
inline int32_t WITHDRAWAL_OUTPUT_DATE_INDEX = 1;
inline int32_t RESTART_OUTPUT_DATE_INDEX = 1;
inline double TIME_SERIES_NEXT_OUTPUT_DAY = 0.0;
inline double WITHDRAWAL_NEXT_OUTPUT_DAY = 0.0;
inline double RESTART_NEXT_OUTPUT_DAY = 0.0;

// Counts of the lists that the initialisation builds and of the active cells.
inline int32_t NACTIVE_CONSTITUENTS = 0;
inline int32_t NACTIVE_CELLS = 0;
inline int32_t DATES_BEFORE_END_COUNT = 0;

// Extremes of the grid, m.
inline double MIN_LAYER_THICKNESS = 1.0e10;
inline double MIN_SEGMENT_LENGTH = 1.0e10;
inline double MAX_LAYER_THICKNESS = 0.0;
inline double MAX_SEGMENT_LENGTH = 0.0;

// Work values of the step, the ice computation and the outputs (the outputs
// keep their repositioning values in their own header).
inline double ACCUMULATED_STEP_SECONDS = 0.0;
inline double STEP_WORK_1 = 0.0;
inline double STEP_WORK_2 = 0.0;
inline double STEP_WORK_3 = 0.0;
inline double ICE_WORK_1 = 0.0;
inline double ICE_WORK_2 = 0.0;
inline double ICE_WORK_3 = 0.0;
inline double OUTPUT_WORK_1 = 0.0;

}  // namespace tv
