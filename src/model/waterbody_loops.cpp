// The hydrodynamic waterbody loops of an attempt.
#include "model/waterbody_loops.h"

#include "common/model_arrays.h"
#include "common/parallel_loop.h"
#include "common/run_state.h"
#include "model/boundary_columns.h"
#include "model/column_work.h"
#include "model/eddy_viscosity.h"
#include "model/hydrostatic_pressure.h"
#include "model/junction_momentum.h"
#include "model/momentum_terms.h"
#include "model/new_velocities.h"
#include "model/stress_terms.h"
#include "model/surface_layer_update.h"
#include "model/vertical_mixing.h"
#include "model/water_surface_solve.h"
#include "model/water_surface_sums.h"
#include "model/wind_shear.h"

namespace tv {

void WATERBODY_LOOP_1() {
  for (JW = 1; JW <= NWATERBODIES; ++JW) {
    KT = WATERBODY_SURFACE_LAYER(JW);
    // Branch by branch: a later branch sees what the earlier ones left.
    for (BRANCH_INDEX = FIRST_BRANCH(JW); BRANCH_INDEX <= LAST_BRANCH(JW); ++BRANCH_INDEX) {
      BOUNDARY_COLUMNS();
      HYDROSTATIC_PRESSURE();
      SURFACE_WIND_DRAG();
      // The wind's stresses touch no junction's terms, nor these the wind's:
      // the segments' stresses first, side by side, then the junctions in order.
      const int f = LOOP_FIRST_SEGMENT, l = LOOP_LAST_SEGMENT;
      FOR_EACH_SEGMENT(f, l - 1, COLUMN_CELLS(f, l - 1), SURFACE_WIND_SHEAR);
      for (I = f; I <= l - 1; ++I) JUNCTION_MOMENTUM();
      VERTICAL_MIXING(KEPS_CLOSURE_ON(JW));
      STRESS_TERMS();
      MOMENTUM_TERMS();
      WATER_SURFACE_SUMS();
    }
  }
}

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
