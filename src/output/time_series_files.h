// The time-series files: one per time-series entry (a segment and a depth),
// each following one cell of the grid through the run.
#pragma once

#include <string>

namespace tv {

// New run: name, create and head every entry's file.
void OPEN_TIME_SERIES_FILES();
// Restarted run: name and reopen every entry's file and cut it back after the
// restored JDAY.
void REOPEN_TIME_SERIES_FILES();
// One record in every entry's file (the output pass has found the schedule due).
void WRITE_TIME_SERIES();

// The file name of entry j from the base name with its first "." at p (0 when
// it has none): the base before it, "_", j, "_seg", the segment, ".opt".
std::string time_series_file_name(const std::string& base, std::size_t p, int j, int segment);

}  // namespace tv
