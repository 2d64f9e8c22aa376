// Decay rate of the organic sediment of each cell, CELL_SEDIMENT_DECAY_RATE
// (1/s), following the quality of what settles into it: the mean of the
// sediment's own rate and the decay rates of the material that reaches the
// bottom under the cell in this step, weighted by their masses (g/m^3 of cell
// volume). Algae and the particulate share of epiphyton mortality decay as
// LPOM, CBOD at its own rate, LPOM and RPOM at theirs. The sediment's own rate
// weighs with the sediment as the step found it (SEDIMENT_BEFORE_SETTLING):
// the sediment after the step holds this step's input already, which the
// input's own weight counts, and would count it twice. Reads
// BOTTOM_AREA_PER_VOLUME as SEDIMENT_KINETICS has just left it.
#include "kinetics/variable_sediment_decay_rate.h"

#include <algorithm>

#include "common/model_arrays.h"
#include "common/named_views.h"
#include "common/run_state.h"
#include "common/state_layout.h"
#include "kinetics/kinetics_work.h"
#include "kinetics/settling_bound.h"

namespace tv {

void VARIABLE_SEDIMENT_DECAY_RATE() {
  const int jw = JW;
  for (int i = CURRENT_UPSTREAM_SEGMENT; i <= CURRENT_DOWNSTREAM_SEGMENT; ++i) {
    const int kb = KBOT(i);
    for (int k = KT; k <= kb; ++k) {
      const double bottom = BOTTOM_AREA_PER_VOLUME(k, i);
      double s = 0.0;  // mass settling in, g/m^3/s
      double r = 0.0;  // the same, weighted by its decay rate
      for (int j = 1; j <= NALGALGROUPS; ++j)
        if (ALGAL_GROUP_ON(j)) {
          const double x = cell_settling_velocity(std::max(ALGAL_SETTLING_RATE(j), 0.0), k, i) *
                           ALGAE_CONCENTRATION(k, i, j) * bottom;
          r += x * LPOM_DECAY_RATE(jw);
          s += x;
        }
      for (int j = 1; j <= NEPIPHYTONGROUPS; ++j)
        if (EPIPHYTON_ON(jw, j)) {
          const double x =
              EPIPHYTON_POM_FRACTION(j) * CELL_EPIPHYTON_MORTALITY_RATE(k, i, j) * EPIPHYTON_PER_VOLUME(k, i, j);
          r += x * LPOM_DECAY_RATE(jw);
          s += x;
        }
      for (int j = 1; j <= NCBODGROUPS; ++j)
        if (CBOD_GROUP_ON(j)) {
          const double x = cell_settling_velocity(std::max(CBOD_SETTLING_RATE(j), 0.0), k, i) *
                           CBOD_CONCENTRATION(k, i, j) * bottom * CBOD_OXYGEN_RATIO(j) /
                           ORGANIC_MATTER_OXYGEN_RATIO(jw);
          r += x * CBOD_DECAY_RATE(k, i, j);
          s += x;
        }
      r += cell_settling_velocity(POM_SETTLING_RATE(jw), k, i) *
           (LPOM_CONCENTRATION(k, i) * LPOM_DECAY_RATE(jw) + RPOM_CONCENTRATION(k, i) * RPOM_DECAY_RATE(jw)) * bottom;
      s += cell_settling_velocity(POM_SETTLING_RATE(jw), k, i) * (LPOM_CONCENTRATION(k, i) + RPOM_CONCENTRATION(k, i)) *
           bottom;
      // The masses of the step.
      r = r * DLT;
      s = s * DLT;
      // With neither sediment nor input nothing is left to decay.
      const double sed = SEDIMENT_BEFORE_SETTLING(k, i);
      if (s + sed > 0.0)
        CELL_SEDIMENT_DECAY_RATE(k, i) = (r + sed * CELL_SEDIMENT_DECAY_RATE(k, i)) / (s + sed);
      else
        CELL_SEDIMENT_DECAY_RATE(k, i) = 0.0;
    }
  }
}

}  // namespace tv
