// The end of a run: termination text, statistics, files kept or deleted,
// error dump, release of every array.
#pragma once


namespace tv {

void FINISH_RUN();

}  // namespace tv
