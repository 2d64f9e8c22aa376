// The end-of-run release of every array a run allocated.
#pragma once

namespace tv {

// Drop the named views, release every model array that exists (the CBOD
// lists when there are CBOD groups) and have each computational unit release
// its work arrays. Safe after an input error: only what exists is released.
void RELEASE_MODEL_ARRAYS();

}  // namespace tv
