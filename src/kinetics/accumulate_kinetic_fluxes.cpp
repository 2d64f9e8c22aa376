// Kinetic-flux sums of one waterbody: for every slot that the waterbody lists,
// the rate of the process in each cell (g/m^3/s; slots 1 and 2 hold settling
// coefficients, 1/s) times the cell volume (m^3) and the step (s) is added to
// the cell's sum, which the flux outputs turn into kg/day. The rates of a
// kinetics pass count again in the steps until the next one.
#include "kinetics/accumulate_kinetic_fluxes.h"

#include "common/model_arrays.h"
#include "common/run_state.h"

namespace tv {

void ACCUMULATE_KINETIC_FLUXES() {
  const int jw = JW;
  const int first = FIRST_BRANCH(jw);
  const int last = LAST_BRANCH(jw);
  const int kt = WATERBODY_SURFACE_LAYER(jw);
  for (int j = 1; j <= KINETIC_FLUX_COUNT(jw); ++j) {
    const int f = KINETIC_FLUX_LIST(j, jw);
    // From the first active segment to the last segment of the waterbody,
    // the end segments between its branches included (their rates stay 0).
    int jb = first;
    for (int i = CUS(first); i <= BRANCH_DOWN_SEGMENT(last); ++i) {
      while (jb < last && i > BRANCH_DOWN_SEGMENT(jb)) ++jb;
      // A segment that its branch has given up keeps the rates it had when it
      // was last active; they are no process of this step.
      if (i >= BRANCH_UP_SEGMENT(jb) && i < CUS(jb)) continue;
      for (int k = kt; k <= KBOT(i); ++k) KINETIC_FLUX_SUM(k, i, f) += KINETIC_FLUX(k, i, f) * CELL_VOLUME(k, i) * DLT;
    }
  }
}

}  // namespace tv
