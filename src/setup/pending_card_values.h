// Temporary: the control-file values that the initialisation phases read and
// that the card reader does not declare yet. Delete once the card groups of
// the reader are in.
#pragma once

#include <cstdint>

#include "common/fixed_text.h"

namespace tv {
inline int32_t YEAR = 0;                            // card 5, field 3
inline int32_t DLT_DATE_COUNT = 0;                  // card 6, field 1
inline int32_t TIME_SERIES_OUTPUT_DATE_COUNT = 0;   // run-wide schedules
inline int32_t WITHDRAWAL_OUTPUT_DATE_COUNT = 0;
inline int32_t RESTART_OUTPUT_DATE_COUNT = 0;
inline Text<8> TIME_SERIES_OUTPUT_WORD;
inline Text<8> WITHDRAWAL_OUTPUT_WORD;
inline Text<8> RESTART_OUTPUT_WORD;
inline Text<8> LIMITING_FACTOR_OUTPUT_WORD;
}  // namespace tv
