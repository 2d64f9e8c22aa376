// The initialisation of a run: option words decoded, constants derived, the
// initial geometry, profiles, start time and schedules. The phases before the
// geometry run here in their order; the others stand in until they are built.
#include "setup/initialize_model.h"

#include "boundary/input_files.h"
#include "common/clock.h"
#include "common/run_state.h"
#include "setup/setup_phases.h"

namespace tv {

void INITIALIZE_MODEL() {
  RESET_STATE();
  SET_START_VALUES();
  DECODE_OPTION_WORDS();
  SET_RUN_FLAGS();
  DECODE_CONSTITUENT_SWITCHES();
  CLASSIFY_BRANCH_BOUNDARIES();
  SET_KINETIC_FLUX_NAMES();
  CONVERT_RATES();
  SET_START_TIME();
  CONNECT_STRUCTURES();
  BUILD_CONSTITUENT_LISTS();
  read_clock_texts();
  GREGORIAN_DATE();
  // The time-varying inputs: opened, then read ahead to the start day.
  OPEN_INPUT_FILES();
  READ_INPUT_FILES(NEXT_UPDATE_DAY);
}

}  // namespace tv
