// The end of a run: termination text, statistics, files kept or deleted,
// error dump, release of every array.
#pragma once

#include <string>

namespace tv {

void FINISH_RUN();

// The sixteen lines that close every snapshot file: the final status text
// and the run statistics, each line ended.
std::string END_OF_RUN_BLOCK();

}  // namespace tv
