// The output files of a run: created with their headers, or reopened and cut
// back after the restored time on a restarted run.
#include "output/output_files.h"

namespace tv {

void OPEN_OUTPUT_FILES() {}

}  // namespace tv
