// Temporary stand-ins for the phases of the initialisation that come before
// the geometry (declared in setup/setup_phases.h) until their operations are
// in. They do only what the later phases and the run driver need from them:
// the start of the surface-layer search, the slopes of the branches, the
// clock of a new run and the run flags; the tests of the later phases set the
// rest by hand.
#include <cmath>

#include "common/model_arrays.h"
#include "common/run_state.h"
#include "setup/setup_phases.h"

namespace tv {

void RESET_STATE() {
  if (!RESTART_IN) {
    WATERBODY_SURFACE_LAYER.fill(2);
    ZMIN.fill(-1000.0);
  }
  KLOC = 1;
  ILOC = 1;
}

void SET_START_VALUES() {
  STATUS_TEXT = Text<72>();
  WARNING_WRITTEN = false;
}

void DECODE_OPTION_WORDS() {}

void SET_RUN_FLAGS() { END_OF_RUN = JDAY > END_DAY; }

void DECODE_CONSTITUENT_SWITCHES() {}

void CLASSIFY_BRANCH_BOUNDARIES() {}

void SET_KINETIC_FLUX_NAMES() {}

void CONVERT_RATES() {
  for (int jb = 1; jb <= NBRANCHES; ++jb) {
    SLOPE_ANGLE(jb) = std::atan(BRANCH_SLOPE(jb));
    SLOPE_SINE(jb) = std::sin(SLOPE_ANGLE(jb));
    SLOPE_COSINE(jb) = std::cos(SLOPE_ANGLE(jb));
  }
}

void SET_START_TIME() {
  if (!RESTART_IN) {
    JDAY = START_DAY;
    ELAPSED_SECONDS = START_DAY * 86400.0;
    if (DLT_MAXIMUM.size() > 0) DLT = DLT_MAXIMUM(1);
    DLT_PREVIOUS = DLT;
    NIT = 0;
    NV = 0;
  }
}

void CONNECT_STRUCTURES() {}

void BUILD_CONSTITUENT_LISTS() {}

void GREGORIAN_DATE() {}

}  // namespace tv
