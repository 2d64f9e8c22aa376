// The time-varying input files: opened at initialisation, read ahead at the
// step head when their next record is due, interpolated every step.
#pragma once

#include <cstdint>

namespace tv {

// The highest unit number handed to a time-varying input file; the end of the
// run closes the units up to it.
inline int32_t LAST_UNIT = 0;

// Open every time-varying input file that the configuration calls for, on
// consecutive units from INPUT_UNIT_START; read the first two records of each
// and put the first in force.
void OPEN_INPUT_FILES();
// Reads ahead every file whose next record day has come; next_day := the
// earliest next record day over all files (1e10 when none takes part). Then
// the OFF options zero the inputs they switch off.
void READ_INPUT_FILES(double& next_day);
// Interpolate in time, at JDAY, every family whose switch is on.
void INTERPOLATE_INPUTS();
// Free the work arrays of the time-varying inputs.
void RELEASE_INPUT_ARRAYS();

}  // namespace tv
