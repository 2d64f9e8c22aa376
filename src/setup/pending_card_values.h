// Temporary: the control-file values that the initialisation phases read and
// that the card reader does not declare yet (some of them the outputs hold in
// their own stand-in). Delete once the card groups of the reader are in.
#pragma once

#include <cstdint>

#include "common/fixed_text.h"
#include "output/pending_state.h"

namespace tv {
inline int32_t DLT_DATE_COUNT = 0;  // card 6, field 1
inline Text<8> TIME_SERIES_OUTPUT_WORD;
inline Text<8> WITHDRAWAL_OUTPUT_WORD;
inline Text<8> RESTART_OUTPUT_WORD;
inline Text<8> LIMITING_FACTOR_OUTPUT_WORD;
}  // namespace tv
