// Scratch values of the output subsystem that outlive one call: what the
// repositioning of a restarted run's files last read back, and the sediment
// texts of a time-series record.
#pragma once

#include <array>
#include <cstdint>

#include "common/fixed_text.h"

namespace tv {

// Repositioning scratch, shared by the kinds that cut their files back.
inline double REPOSITION_DAY = 0.0;        // day last read back from an output file
inline double REPOSITION_VALUE = 0.0;      // day of a time-series record read back
inline int32_t REPOSITION_ITERATION = 0;   // iteration count of a snapshot block read back
inline Text<72> TEXT_LINE_BUFFER;          // line last read

// The scheduled restart file: the whole day as text and the file's name.
inline Text<8> RESTART_DAY_TEXT;
inline Text<72> RESTART_OUT_FILE;

// SED, SEDP, SEDN and SEDC of the cell of a time-series record.
inline std::array<Text<10>, 4> TIME_SERIES_SEDIMENT_TEXT;

}  // namespace tv
