// The output files of a run, opened with their headers at the start.
#pragma once


namespace tv {

void OPEN_OUTPUT_FILES();

}  // namespace tv
