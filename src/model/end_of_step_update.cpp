// The end-of-step update: the new time level becomes the old one, time
// advances by DLT and the run ends when JDAY reaches END_DAY.
#include "model/end_of_step_update.h"

#include "common/run_state.h"

namespace tv {

void END_OF_STEP_UPDATE() {
  NIT = NIT + 1;
  ELAPSED_SECONDS = ELAPSED_SECONDS + DLT;
  JDAY = ELAPSED_SECONDS / 86400.0;
  END_OF_RUN = JDAY >= END_DAY;
}

}  // namespace tv
