// Test helper: branches of rectangular cells set by hand for the temperature
// step, heat exchange off. Waterbody w holds the branches given for it; each
// branch has a boundary segment at both ends. Layer 1 lies above the surface
// layer 2, the water layers are 2 .. NLAYERS - 1 and the last layer lies
// below the floor. Cells are dz m thick, dx m long and `width` m wide; the
// flows, diffusivities, sources and temperatures are the test's to set.
#pragma once

#include <omp.h>

#include <vector>

#include "common/model_arrays.h"
#include "common/named_views.h"
#include "common/option_flags.h"
#include "common/run_state.h"
#include "driver/end_of_step_update.h"
#include "heat/temperature_step.h"
#include "numerics/branch_junction.h"
#include "setup/grid_fixture.h"
#include "structures/sources_sinks.h"
#include "transport/transport.h"

namespace tv::testing {

struct HeatGrid {
  // Active segments of every branch, per waterbody.
  std::vector<std::vector<int>> branches = {{3}};
  int layers = 4;
  double dx = 100.0, dz = 1.0, width = 10.0;
  int tributaries = 0, withdrawals = 0;
};

class HeatBranches {
 public:
  explicit HeatBranches(const HeatGrid& g) : arrays_(tuple(g)) {
    omp_set_num_threads(1);
    int jb = 0, i = 1;
    for (std::size_t w = 0; w < g.branches.size(); ++w) {
      const int jw = static_cast<int>(w) + 1;
      waterbody(jw, jb + 1, jb + static_cast<int>(g.branches[w].size()), 0.0, jb + 1);
      for (int n : g.branches[w]) {
        ++jb;
        branch(jb, i + 1, i + n);
        CUS(jb) = i + 1;
        i += n + 2;
      }
      WATERBODY_SURFACE_LAYER(jw) = 2;
      HEAT_EXCHANGE_OFF(jw) = true;
      UPWIND(jw) = true;
      VERTICAL_IMPLICIT_WEIGHT(jw) = 0.55;
      for (int k = 1; k <= NLAYERS; ++k) LAYER_HEIGHT(k, jw) = g.dz;
    }
    for (int s = 1; s <= NSEGMENTS; ++s) {
      SEGMENT_LENGTH(s) = g.dx;
      SEGMENT_CENTRE_SPACING(s) = g.dx;
      KBOT(s) = NLAYERS - 1;
      for (int k = 1; k <= NLAYERS; ++k) {
        H1(k, s) = H2(k, s) = g.dz;
        CELL_AREA(k, s) = CELL_AREA_NEW(k, s) = g.dz * g.width;
        BHR(k, s) = FACE_AREA(k, s) = g.dz * g.width;
        LAYER_BOTTOM_WIDTH(k, s) = g.width;
        LAYER_CENTRE_DISTANCE(k, s) = LAYER_CENTRE_DISTANCE_NEW(k, s) = g.dz;
      }
    }
    NTRIBUTARIES_IN_STEP = 0;
    NWITHDRAWALS_IN_STEP = 0;
    JUNCTION_WORK_ALLOCATE();
  }
  ~HeatBranches() {
    JUNCTION_WORK_RELEASE();
    for (Array<Real, 2>* a :
         {&TRANSPORT_OLD_FIELD, &TRANSPORT_NEW_FIELD, &TRANSPORT_BOUNDARY_SOURCE, &TRANSPORT_KINETIC_SOURCE})
      a->release();
  }
  HeatBranches(const HeatBranches&) = delete;
  HeatBranches& operator=(const HeatBranches&) = delete;

  // The grid weights of every waterbody, as the initialisation leaves them.
  static void weights() {
    for (JW = 1; JW <= NWATERBODIES; ++JW) {
      TRANSPORT();
      if (ULTIMATE(JW)) ultimate_vertical_weight_rows(JW, WATERBODY_SURFACE_LAYER(JW), NLAYERS - 1);
    }
  }

  // The loop state of branch jb.
  static void loop_state(int jb) {
    for (int jw = 1; jw <= NWATERBODIES; ++jw)
      if (FIRST_BRANCH(jw) <= jb && jb <= LAST_BRANCH(jw)) JW = jw;
    KT = WATERBODY_SURFACE_LAYER(JW);
    BRANCH_INDEX = jb;
    CURRENT_UPSTREAM_SEGMENT = CUS(jb);
    CURRENT_DOWNSTREAM_SEGMENT = BRANCH_DOWN_SEGMENT(jb);
  }

  // The new level becomes the old one and the sources are cleared, over the
  // active cells and the boundary segments, as the end-of-step update does.
  static void advance() {
    for (int jb = 1; jb <= NBRANCHES; ++jb)
      for (int i = CUS(jb) - 1; i <= BRANCH_DOWN_SEGMENT(jb) + 1; ++i)
        for (int k = 1; k <= NLAYERS; ++k) {
          T2(k, i) = T1(k, i);
          HEAT_SOURCE(k, i) = 0.0;
          CELL_AREA(k, i) = CELL_AREA_NEW(k, i);
        }
  }

  // Sum of T x area x length over the active cells of branch jb.
  static double heat(const Array<Real, 2>& t, const Array<Real, 2>& area, int jb) {
    double c = 0.0;
    const int kt = WATERBODY_SURFACE_LAYER(1);
    for (int i = CUS(jb); i <= BRANCH_DOWN_SEGMENT(jb); ++i)
      for (int k = kt; k <= KBOT(i); ++k) c += t(k, i) * area(k, i) * SEGMENT_LENGTH(i);
    return c;
  }

  // The twelve energy accumulators of branch jb, summed.
  static double energy_budget(int jb) {
    return BRANCH_ENERGY_EVAPORATION(jb) + BRANCH_ENERGY_PRECIPITATION(jb) + BRANCH_ENERGY_TRIBUTARY(jb) +
           BRANCH_ENERGY_DISTRIBUTED_TRIBUTARY(jb) + BRANCH_ENERGY_WITHDRAWAL(jb) + BRANCH_ENERGY_UPSTREAM_HEAD(jb) +
           BRANCH_ENERGY_DOWNSTREAM_HEAD(jb) + BRANCH_ENERGY_INFLOW(jb) + BRANCH_ENERGY_OUTFLOW(jb) +
           BRANCH_ENERGY_SURFACE(jb) + BRANCH_ENERGY_SEDIMENT(jb) + BRANCH_ENERGY_ICE(jb);
  }

 private:
  static DimensionTuple tuple(const HeatGrid& g) {
    DimensionTuple d;
    d.waterbodies = static_cast<int>(g.branches.size());
    for (const auto& w : g.branches)
      for (int n : w) {
        ++d.branches;
        d.segments += n + 2;
      }
    d.layers = g.layers + 2;
    d.tributaries = g.tributaries;
    d.withdrawals = g.withdrawals;
    return d;
  }
  ModelArrays arrays_;
};

}  // namespace tv::testing
