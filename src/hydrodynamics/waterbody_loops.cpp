// The hydrodynamic waterbody loops of an attempt.
#include "hydrodynamics/waterbody_loops.h"

#include "common/column_work.h"
#include "common/model_arrays.h"
#include "common/parallel_loop.h"
#include "common/run_state.h"
#include "hydrodynamics/boundary_columns.h"
#include "hydrodynamics/eddy_viscosity.h"
#include "hydrodynamics/hydrostatic_pressure.h"
#include "hydrodynamics/junction_momentum.h"
#include "hydrodynamics/momentum_terms.h"
#include "hydrodynamics/new_velocities.h"
#include "hydrodynamics/stress_terms.h"
#include "hydrodynamics/vertical_mixing.h"
#include "hydrodynamics/water_surface_solve.h"
#include "hydrodynamics/water_surface_sums.h"
#include "hydrodynamics/wind_shear.h"
#include "numerics/surface_layer_update.h"

namespace tv {

namespace {

// The cells of the branch BRANCH_INDEX with its boundary segments, from the
// surface layer KT down: the work by which a branch's phase takes a team.
long branch_cells() { return COLUMN_CELLS(CUS(BRANCH_INDEX) - 1, BRANCH_DOWN_SEGMENT(BRANCH_INDEX) + 1); }

}  // namespace

// Each branch's loop runs as one phase: on a team, its loops over columns
// share the columns among the threads, and its ordered steps (the boundary
// columns, the junctions, the sweeps along the branch) run on one thread
// while the others wait.
void WATERBODY_LOOP_1() {
  for (JW = 1; JW <= NWATERBODIES; ++JW) {
    KT = WATERBODY_SURFACE_LAYER(JW);
    // Branch by branch: a later branch sees what the earlier ones left.
    for (BRANCH_INDEX = FIRST_BRANCH(JW); BRANCH_INDEX <= LAST_BRANCH(JW); ++BRANCH_INDEX) {
      const bool keps = KEPS_CLOSURE_ON(JW);
      const MixingClosure closure = MIXING_CLOSURE_OF(JW);
      const bool stresses_by_column = FACE_STRESSES_BY_COLUMN();
      RUN_PHASE(branch_cells(), [keps, closure, stresses_by_column] {
        // The junctions' terms read neither the pressure nor the wind, nor
        // these the junctions' terms: the junctions go in order with the
        // boundary columns.
        SERIAL_IN_PHASE([] {
          BOUNDARY_COLUMNS();
          for (I = LOOP_FIRST_SEGMENT; I <= LOOP_LAST_SEGMENT - 1; ++I) JUNCTION_END_MOMENTUM();
        });
        // Then what each column computes from its own values alone, in one
        // pass: the wind, the pressure down the column, the stress of the
        // junction inflow and, for an algebraic closure, the face's
        // viscosity, which reads the column's wind and inflow stress of
        // this step and the grid's values of the column downstream.
        const int f = LOOP_FIRST_SEGMENT, l = LOOP_LAST_SEGMENT;
        const int us = CURRENT_UPSTREAM_SEGMENT, ds = CURRENT_DOWNSTREAM_SEGMENT;
        FOR_EACH_SEGMENT_IN_PHASE(us - 1, ds + 1, COLUMN_CELLS(us - 1, ds + 1), [f, l, keps, closure](int i) {
          SEGMENT_WIND_DRAG(i);
          if (i < f || i > l) return;
          PRESSURE_COLUMN(i);
          if (i > l - 1) return;
          SURFACE_WIND_SHEAR(i);
          JUNCTION_INFLOW_STRESS(i);
          if (!keps) ALGEBRAIC_FACE_MIXING(i, closure);
        });
        VERTICAL_MIXING_OF_FACES(keps, !keps);
        // The pressure gradient reads the pressures of the columns on both
        // sides, the stresses this step's viscosity after the barriers, the
        // momentum terms the velocities of the last step; none reads the
        // diffusivities, and the sums of a face read these terms of its own
        // column alone, so each face takes them all in one pass (the sums
        // wait for the stresses taken in order under macrophytes).
        FOR_EACH_SEGMENT_IN_PHASE(us - 1, l, COLUMN_CELLS(us - 1, l), [f, l, us, ds, stresses_by_column](int i) {
          if (i >= f) TRANSPORT_DIFFUSIVITY_COLUMN(i);
          if (i >= f && i <= l - 1) {
            PRESSURE_GRADIENT_FACE(i);
            if (stresses_by_column) FACE_STRESSES(i);
          }
          if (i <= ds) MOMENTUM_FACE(i);
          if (stresses_by_column && i >= us && i <= ds - 1) SURFACE_SUMS_FACE(i);
        });
        if (!stresses_by_column) {
          STRESS_TERMS();
          FOR_EACH_SEGMENT_IN_PHASE(us, ds - 1, COLUMN_CELLS(us, ds - 1), SURFACE_SUMS_FACE);
        }
        // The last step of the phase: the end of the phase is its wait.
        SERIAL_WITHOUT_WAIT(SURFACE_SUMS_BOUNDARY_ROWS);
      });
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
      RUN_PHASE(branch_cells(), [] {
        SERIAL_IN_PHASE(SOLVE_WATER_SURFACE);
        SURFACE_LAYER_CELLS();
        // The pressure of the new thicknesses reads the column's own new
        // cells, and the branch's surface changes write nothing the gradient
        // of the new level and the matrix's clearing (the next pass) touch.
        const int us = CURRENT_UPSTREAM_SEGMENT, ds = CURRENT_DOWNSTREAM_SEGMENT;
        const int first = NEW_PRESSURE_FIRST_SEGMENT(), last = NEW_PRESSURE_LAST_SEGMENT();
        FOR_EACH_SEGMENT_IN_PHASE(us - 1, ds + 1, COLUMN_CELLS(us - 1, ds + 1), [first, last](int i) {
          SURFACE_FACE_AND_ELEVATION(i);
          if (i >= first && i <= last) NEW_PRESSURE_COLUMN(i);
        });
        SERIAL_WITHOUT_WAIT(SURFACE_LAYER_BRANCH_CHANGES);
        UPDATE_VELOCITIES_FROM_PRESSURE();
      });
    }
  }
}

}  // namespace tv
