// The output files of a run, opened with their headers at the start, or
// reopened and cut back after the restored time on a restarted run.
#pragma once

#include <string>

#include "common/output_file_names.h"

namespace tv {

void OPEN_OUTPUT_FILES();

// The number of active constituents, taken when a header line that repeats a
// group per constituent is written.
int ACTIVE_CONSTITUENT_COUNT();

}  // namespace tv
