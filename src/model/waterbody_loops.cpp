// The hydrodynamic waterbody loops of an attempt.
#include "model/waterbody_loops.h"

#include "common/model_arrays.h"
#include "common/run_state.h"
#include "model/new_velocities.h"
#include "model/surface_layer_update.h"
#include "model/water_surface_solve.h"

namespace tv {

void WATERBODY_LOOP_1() {}

// Each branch is solved whole before the next, so a branch that joins one
// solved earlier in the pass sees its new surface.
void WATERBODY_LOOP_2() {
  for (JW = 1; JW <= NWATERBODIES; ++JW) {
    KT = WATERBODY_SURFACE_LAYER(JW);
    for (BRANCH_INDEX = FIRST_BRANCH(JW); BRANCH_INDEX <= LAST_BRANCH(JW); ++BRANCH_INDEX) {
      CURRENT_UPSTREAM_SEGMENT = CUS(BRANCH_INDEX);
      CURRENT_DOWNSTREAM_SEGMENT = BRANCH_DOWN_SEGMENT(BRANCH_INDEX);
      SOLVE_WATER_SURFACE();
      UPDATE_SURFACE_LAYER();
      UPDATE_VELOCITIES();
    }
  }
}

}  // namespace tv
