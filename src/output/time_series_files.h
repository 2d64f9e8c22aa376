// The time-series files: one per time-series entry (a segment and a depth),
// each following one cell of the grid through the run.
#pragma once

#include <string>

#include "common/output_file_names.h"

namespace tv {

// New run: name, create and head every entry's file.
void OPEN_TIME_SERIES_FILES();
// Restarted run: name and reopen every entry's file and cut it back after the
// restored JDAY.
void REOPEN_TIME_SERIES_FILES();
// One record in every entry's file (the output pass has found the schedule due).
void WRITE_TIME_SERIES();

}  // namespace tv
