// The initialisation of a run: option words decoded, constants derived, the
// initial geometry, profiles, start time and schedules.
#include "setup/initialize_model.h"

#include "boundary/input_files.h"
#include "common/clock.h"
#include "common/dimensions.h"
#include "common/option_flags.h"
#include "common/run_state.h"

namespace tv {

void INITIALIZE_MODEL() {
  MACROPHYTES_ON = false;

  STATUS_TEXT = Text<72>();
  WARNING_WRITTEN = false;
  KLOC = 1;
  ILOC = 1;
  read_clock_texts();
  if (!RESTART_IN) {
    JDAY = START_DAY;
    ELAPSED_SECONDS = START_DAY * 86400.0;
    DLT_PREVIOUS = DLT;
    NIT = 0;
    NV = 0;
  }
  OPEN_INPUT_FILES();
  END_OF_RUN = JDAY > END_DAY;
}

}  // namespace tv
