// The kinetic rates and settling velocities of the control file are per day;
// the kinetics work per second. Each is divided by 86400 once per run, the
// sediment oxygen demand is scaled by its waterbody's factor as well, and the
// fifth epiphyton rate is spread over the cells of its group. The bottom slope
// of every branch gives its angle, sine and cosine, whatever the options.
#include <algorithm>
#include <cmath>

#include "common/constants.h"
#include "common/dimensions.h"
#include "common/model_arrays.h"
#include "common/named_views.h"
#include "common/run_state.h"
#include "setup/setup_phases.h"

namespace tv {

namespace {
template <class... A>
void per_second(A&... rates) {
  (
      [&] {
        for (Real& r : rates) r = r / DAY_SECONDS;
      }(),
      ...);
}
}  // namespace

void CONVERT_RATES() {
  if (CONSTITUENTS_ON) {
    // Rates and settling velocities of the groups and waterbodies.
    per_second(ALGAL_EXCRETION_RATE, ALGAL_MORTALITY_RATE, ALGAL_RESPIRATION_RATE, ALGAL_GROWTH_RATE,
               ALGAL_SETTLING_RATE);
    per_second(EPIPHYTON_EXCRETION_RATE, EPIPHYTON_MORTALITY_RATE, EPIPHYTON_RESPIRATION_RATE,
               EPIPHYTON_GROWTH_RATE, EPIPHYTON_FIFTH_RATE);
    per_second(GENERIC_SETTLING_RATE, GENERIC_ZERO_ORDER_DECAY_RATE, GENERIC_FIRST_ORDER_DECAY_RATE);
    per_second(SOLIDS_SETTLING_RATE, FE_SETTLING_RATE, PBSI_SETTLING_RATE, POM_SETTLING_RATE,
               SEDIMENT_BASE_DECAY_RATE, NITRIFICATION_RATE, DENITRIFICATION_RATE, NO3_SEDIMENT_UPTAKE_RATE,
               PBSI_DECAY_RATE, LDOM_TO_RDOM_RATE, LPOM_TO_RPOM_RATE, LDOM_DECAY_RATE, LPOM_DECAY_RATE,
               RDOM_DECAY_RATE, RPOM_DECAY_RATE);
    per_second(CBOD_DECAY_CONSTANT, SEDIMENT_DOWNSLOPE_VELOCITY, SEDIMENT_BURIAL_RATE, CBOD_SETTLING_RATE);

    // Sediment oxygen demand, g/m^2 per second, over the waterbody's segments
    // and the boundary segment at each end (where the grid has one).
    for (int32_t jw = 1; jw <= NWATERBODIES; ++jw) {
      const int32_t first = std::max(BRANCH_UP_SEGMENT(FIRST_BRANCH(jw)) - 1, 1);
      const int32_t last = std::min(BRANCH_DOWN_SEGMENT(LAST_BRANCH(jw)) + 1, NSEGMENTS);
      for (int32_t i = first; i <= last; ++i)
        SEDIMENT_OXYGEN_DEMAND(i) = SEDIMENT_OXYGEN_DEMAND(i) / DAY_SECONDS * SEDIMENT_OXYGEN_DEMAND_FACTOR(jw);
    }

    // The fifth epiphyton rate, already per second, in every cell of its group.
    for (int32_t j = 1; j <= NEPIPHYTONGROUPS; ++j)
      for (int64_t i = EPIPHYTON_RATE_5.lbound(2); i <= EPIPHYTON_RATE_5.ubound(2); ++i)
        for (int64_t k = EPIPHYTON_RATE_5.lbound(1); k <= EPIPHYTON_RATE_5.ubound(1); ++k)
          EPIPHYTON_RATE_5(k, i, j) = EPIPHYTON_FIFTH_RATE(j);

    per_second(MACROPHYTE_GROWTH_RATE, MACROPHYTE_RESPIRATION_RATE, MACROPHYTE_MORTALITY_RATE);
    per_second(ZOOPLANKTON_GROWTH_RATE, ZOOPLANKTON_RESPIRATION_RATE, ZOOPLANKTON_MORTALITY_RATE);
  }

  // Bottom slope of every branch.
  for (int32_t jb = 1; jb <= NBRANCHES; ++jb) SLOPE_ANGLE(jb) = std::atan(BRANCH_SLOPE(jb));
  for (int32_t jb = 1; jb <= NBRANCHES; ++jb) SLOPE_SINE(jb) = std::sin(SLOPE_ANGLE(jb));
  for (int32_t jb = 1; jb <= NBRANCHES; ++jb) SLOPE_COSINE(jb) = std::cos(SLOPE_ANGLE(jb));
}

}  // namespace tv
