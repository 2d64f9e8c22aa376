// The time-varying input files: each keeps its last two records, reads ahead
// when its next record day has come and is interpolated every step.
#include "boundary/input_files.h"

#include "common/run_state.h"

namespace tv {

void OPEN_INPUT_FILES() { NEXT_UPDATE_DAY = 1.0e10; }

void READ_INPUT_FILES(double& next_day) { next_day = 1.0e10; }

void INTERPOLATE_INPUTS() {}

void RELEASE_INPUT_ARRAYS() {}

}  // namespace tv
