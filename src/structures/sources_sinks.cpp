// The sources and sinks of an attempt. Every inflow and outflow of the trial
// step is gathered again from scratch and placed into layers: the densities
// (kg/m^3) of every active cell, boundary segments included, from temperature,
// dissolved solids and suspended solids; outlet structures and withdrawals by
// selective withdrawal; tributaries by density, between elevations or over the
// column; precipitation and distributed tributaries into the surface layer;
// evaporation out of it; the exchange across internal heads into the joined
// segment. The net source flow of every cell (m^3/s) is left in
// CELL_SOURCE_FLOW, which is zero over the active cells on entry: the
// end-of-step update and the restore of a rejected attempt clear it.
#include "structures/sources_sinks.h"

#include <algorithm>

#include "common/column_work.h"
#include "common/model_arrays.h"
#include "common/named_views.h"
#include "common/option_flags.h"
#include "common/parallel_loop.h"
#include "common/run_state.h"
#include "numerics/water_density.h"
#include "structures/branch_sources.h"
#include "structures/observed_elevations.h"
#include "structures/outlet_structures.h"
#include "structures/structure_stages.h"

namespace tv {

namespace {

// The branch's range as the stages see it.
void enter_branch(int32_t jb) {
  BRANCH_INDEX = jb;
  CURRENT_UPSTREAM_SEGMENT = CUS(jb);
  CURRENT_DOWNSTREAM_SEGMENT = BRANCH_DOWN_SEGMENT(jb);
}

// Densities of the branch's cells, both boundary segments included. A
// column's cells are contiguous, so each column is one run of values; the
// shared indices I and K are left as a loop over them would leave them.
void cell_densities() {
  const int kt = KT;
  const int first = CUS(BRANCH_INDEX) - 1, last = BRANCH_DOWN_SEGMENT(BRANCH_INDEX) + 1;
  const int32_t groups = NSUSPENDED_SOLIDS;
  // Each column alone: the columns side by side on a large branch.
  FOR_EACH_SEGMENT(first, last, COLUMN_CELLS(first, last), [kt, groups](int i) {
    const int n = KBOT(i) - kt + 1;
    if (n <= 0) return;
    double* tiss = &TISS(kt, i);
    for (int k = 0; k < n; ++k) tiss[k] = 0.0;
    for (int32_t j = 1; j <= groups; ++j) {
      const double* solids = &SUSPENDED_SOLIDS_CONCENTRATION(kt, i, j);
      for (int k = 0; k < n; ++k) tiss[k] = tiss[k] + solids[k];
    }
    WATER_DENSITY_COLUMN(&T2(kt, i), &DISSOLVED_SOLIDS_CONCENTRATION(kt, i), tiss, n, &RHO(kt, i));
  });
  if (first > last) {
    I = first;
    return;
  }
  I = last + 1;
  K = std::max(kt, KBOT(last) + 1);
}

}  // namespace

void ASSEMBLE_SOURCES_SINKS() {
  // 1. The per-attempt accumulators.
  OUTLET_INFLOW.fill(0.0);
  OUTLET_INFLOW_TEMPERATURE.fill(0.0);
  OUTLET_INFLOW_CONCENTRATION.fill(0.0);
  // The junction momenta span the grid (both of one shape): their columns
  // are cleared side by side.
  const int layers = static_cast<int>(JUNCTION_MOMENTUM_ALONG.ubound(1));
  const int columns = static_cast<int>(JUNCTION_MOMENTUM_ALONG.ubound(2));
  if (layers > 0)
    FOR_EACH_SEGMENT(1, columns, static_cast<long>(layers) * columns, [layers](int i) {
      std::fill_n(&JUNCTION_MOMENTUM_ALONG(1, i), layers, 0.0);
      std::fill_n(&JUNCTION_MOMENTUM_ACROSS(1, i), layers, 0.0);
    });

  // 2. Observed elevations and the third pump's levels.
  READ_OBSERVED_ELEVATIONS();

  // 3. Densities and the outlet structures, branch by branch.
  for (JW = 1; JW <= NWATERBODIES; ++JW) {
    KT = WATERBODY_SURFACE_LAYER(JW);
    for (int32_t jb = FIRST_BRANCH(JW); jb <= LAST_BRANCH(JW); ++jb) {
      enter_branch(jb);
      CLEAR_OUTLET_TOTALS();
      cell_densities();
      OUTLET_STRUCTURES();
    }
  }

  // 4. The entry lists and outlet slots restart at the control file's.
  WITHDRAWAL_IS_STRUCTURE.fill(0);
  // Entry numbers are handed out anew in every attempt: the gas marks of the
  // structure entries describe this attempt only.
  SPILLWAY_GAS_WITHDRAWAL.fill(false);
  GATE_GAS_WITHDRAWAL.fill(false);
  NWITHDRAWALS_IN_STEP = NWITHDRAWALS;
  NTRIBUTARIES_IN_STEP = NTRIBUTARIES;
  for (int32_t jb = 1; jb <= NBRANCHES; ++jb) BRANCH_OUTLET_COUNT(jb) = BRANCH_STRUCTURE_COUNT(jb);

  // 5-8. The structures append their entries.
  if (SPILLWAYS_PRESENT) SPILLWAY_STAGE();
  if (PUMPS_PRESENT) PUMP_STAGE();
  if (PIPES_PRESENT) PIPE_STAGE();
  if (GATES_PRESENT) GATE_STAGE();

  // 9. The sources and sinks of each branch. Every tributary entry of the step
  // is placed, also one that a structure at a branch end appended in a model
  // without file tributaries: its water would otherwise enter no cell.
  for (JW = 1; JW <= NWATERBODIES; ++JW) {
    KT = WATERBODY_SURFACE_LAYER(JW);
    for (int32_t jb = FIRST_BRANCH(JW); jb <= LAST_BRANCH(JW); ++jb) {
      enter_branch(jb);
      if (EVAPORATION_ON(JW)) EVAPORATION();
      if (PRECIPITATION_ON(JW)) PRECIPITATION();
      if (NTRIBUTARIES_IN_STEP > 0) TRIBUTARY_INFLOWS();
      if (DISTRIBUTED_TRIBUTARY_ON(jb)) DISTRIBUTED_TRIBUTARY();
      if (WITHDRAWALS_PRESENT) WITHDRAWALS();
      HEAD_BOUNDARY_FLOWS();
    }
  }

  // 10. The tributaries' cross-channel momentum.
  if (NTRIBUTARIES_IN_STEP > 0) TRIBUTARY_MOMENTUM();
}

}  // namespace tv
