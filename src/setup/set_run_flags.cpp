// The run flags that follow from the decoded options and the start day: the
// leap year of the calendar, whether ice is computed anywhere, whether the run
// is already over, whether the first step computes the kinetic rates, the
// cells closed by barriers, the winter rule of the ice computation, and the
// extinction of waterbodies whose light extinction is read from a file.
#include "common/calendar.h"
#include "common/control_scalars.h"
#include "common/model_arrays.h"
#include "common/option_flags.h"
#include "common/run_state.h"
#include "setup/setup_phases.h"

namespace tv {

void SET_RUN_FLAGS() {
  // Leap year by divisibility by 4 alone; ice anywhere.
  LEAP_YEAR = YEAR % 4 == 0;
  ICE_ON = false;
  for (const Logical on : ICE_COMPUTATION_ON)
    if (on) ICE_ON = true;

  // A run that starts after its end takes no step; with constituents the
  // first step computes the kinetic rates.
  END_OF_RUN = JDAY > END_DAY;
  KINETICS_DUE = CONSTITUENTS_ON;

  // Barrier cells: the top and bottom layers of the grid are never closed.
  if (BARRIERS_PRESENT)
    for (int32_t r = 1; r <= NBARRIER_RANGES; ++r)
      for (int32_t k = 2; k <= NLAYERS - 1; ++k)
        if (BARRIER_TOP_LAYER(r) <= k && k <= BARRIER_BOTTOM_LAYER(r)) BARRIER_CELL(k, BARRIER_SEGMENT(r)) = true;

  // Winter: a start late or early in the year, counted in Julian days from
  // the start of the first year (the restored day on a restart).
  const double d = RESTART_IN ? JDAY : START_DAY;
  WINTER_SEASON = d > 300.0 || d < 40.0;

  // Extinction from a file carries the particulate terms itself.
  for (int32_t jw = 1; jw <= NWATERBODIES; ++jw)
    if (EXTINCTION_FROM_FILE(jw)) {
      ORGANIC_EXTINCTION(jw) = 0.0;
      SOLIDS_EXTINCTION(jw) = 0.0;
    }
}

}  // namespace tv
