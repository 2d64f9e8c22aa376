// The run driver's shared state: the thread contract with the status window,
// the run flags, time and the step bookkeeping that every subsystem reads.
#pragma once

#include <atomic>
#include <cstdint>

#include "common/fixed_text.h"

namespace tv {

// Shared with the window thread (no lock: single stores of flags).
inline std::atomic<bool> STOP_REQUESTED{false};
inline std::atomic<bool> RESTART_REQUESTED{false};
inline Text<72> STATUS_TEXT;
// The run ended at the user's stop request: taken once by the run driver when
// it leaves its time loop, so that a Stop pressed later (during the end of the
// run) changes neither the final text nor the offer of Restart.
inline bool STOP_DECISION = false;

// Run flags.
inline bool RESTART_IN = false;
inline bool END_OF_RUN = false;
inline bool ERROR_STOP = false;
inline bool WARNING_WRITTEN = false;
inline bool CONSTITUENTS_ON = false;

// Texts of the run.
inline Text<180> RUN_DIRECTORY;
inline Text<8> RESTART_IN_WORD;
inline Text<72> RESTART_IN_FILE;
inline Text<10> RUN_CLOCK_TEXT;  // hhmmss.sss
inline Text<12> RUN_DATE_TEXT;   // ccyymmdd and four blanks

// Time.
inline double JDAY = 0.0;
inline double START_DAY = 0.0;
inline double END_DAY = 0.0;
inline double ELAPSED_SECONDS = 0.0;
inline double NEXT_UPDATE_DAY = 0.0;
inline double SECONDS_TO_UPDATE = 0.0;
inline double DLT = 0.0;
inline double DLT_DISPLAY = 0.0;
inline double DLT_PREVIOUS = 0.0;
inline int32_t NIT = 0;
inline int32_t NV = 0;
inline int32_t KLOC = 1;
inline int32_t ILOC = 1;

// Processor time of the run, seconds.
inline double CPU_SECONDS = 0.0;
inline double CPU_START_SECONDS = 0.0;

inline double OBSERVED_ELEVATION_DAY = 0.0;

// Loop indices that the operations share.
inline int32_t JW = 0;
inline int32_t BRANCH_INDEX = 0;
inline int32_t I = 0;
inline int32_t K = 0;
inline int32_t KT = 0;
inline int32_t OTHER_BRANCH_INDEX = 0;
// Segment range of the branch that an operation works on.
inline int32_t CURRENT_UPSTREAM_SEGMENT = 0;
inline int32_t CURRENT_DOWNSTREAM_SEGMENT = 0;
// First and last segment of a branch's hydrodynamic loops: the current
// segments, widened by the boundary segment at a head end.
inline int32_t LOOP_FIRST_SEGMENT = 0;
inline int32_t LOOP_LAST_SEGMENT = 0;

}  // namespace tv
