// The time-varying input files: opened at initialisation, read ahead at the
// step head when their next record is due, interpolated every step.
#pragma once


namespace tv {

void OPEN_INPUT_FILES();
// Reads ahead every file whose next record day has come; next_day := the
// earliest next record day over all files (1e10 when none takes part).
void READ_INPUT_FILES(double& next_day);
void INTERPOLATE_INPUTS();
void RELEASE_INPUT_ARRAYS();

}  // namespace tv
