// Stand-ins for the heat stages of the water column that are still being
// built (short wave below the surface, W/m^2 into the cells; heat through the
// bed; ice thickness, m): until they land these terms are zero, and the
// warning file says so once per run for every waterbody with heat exchange.
#include "heat/pending_heat_stages.h"

#include <cstdint>
#include <string>

#include "common/errors.h"
#include "common/model_arrays.h"
#include "common/run_state.h"

namespace tv {

namespace {

// The accepted-step count and model time at the last call: a count that goes
// back, or the same count at another time, means a new run in this process.
int32_t last_step_seen = -1;
double last_time_seen = 0.0;

// One warning per waterbody with heat exchange, at the first call of a run;
// made from the sediment stand-in, the one stage that runs for every segment
// of such a waterbody, ice-covered or not.
void warn_once_per_run() {
  const bool new_run =
      last_step_seen < 0 || NIT < last_step_seen || (NIT == last_step_seen && ELAPSED_SECONDS != last_time_seen);
  last_step_seen = NIT;
  last_time_seen = ELAPSED_SECONDS;
  if (!new_run) return;
  for (int32_t jw = 1; jw <= NWATERBODIES; ++jw)
    if (!HEAT_EXCHANGE_OFF(jw))
      write_warning("Waterbody " + std::to_string(jw) +
                    ": short-wave penetration, sediment heat and ice cover are not yet computed");
}

}  // namespace

// Stand-in until the short-wave penetration lands.
void SHORT_WAVE_PENETRATION() {}

// Stand-in until the sediment heat exchange lands (it carries the warning).
void SEDIMENT_HEAT_EXCHANGE() { warn_once_per_run(); }

// Stand-in until the branch ice cover lands.
void BRANCH_ICE_COVER() {}

}  // namespace tv
