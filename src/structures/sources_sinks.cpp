// The sources and sinks of an attempt: every inflow and outflow placed into
// layers, and the densities (kg/m^3) of every active cell, boundary segments
// included, from temperature, dissolved solids and suspended solids.
#include "structures/sources_sinks.h"

#include <algorithm>

#include "common/model_arrays.h"
#include "common/named_views.h"
#include "common/run_state.h"
#include "model/water_density.h"

namespace tv {

void ASSEMBLE_SOURCES_SINKS() {
  // Stand-in until the sources and sinks are built: densities only, no flow placed.
  // The junction terms are per-attempt sums, started from zero.
  JUNCTION_MOMENTUM_ALONG.fill(0.0);
  JUNCTION_MOMENTUM_ACROSS.fill(0.0);
  for (JW = 1; JW <= NWATERBODIES; ++JW) {
    KT = WATERBODY_SURFACE_LAYER(JW);
    for (BRANCH_INDEX = FIRST_BRANCH(JW); BRANCH_INDEX <= LAST_BRANCH(JW); ++BRANCH_INDEX) {
      // densities of the branch's cells, both boundary segments included
      for (I = CUS(BRANCH_INDEX) - 1; I <= BRANCH_DOWN_SEGMENT(BRANCH_INDEX) + 1; ++I) {
        for (K = KT; K <= KBOT(I); ++K) {
          double tiss = 0.0;
          for (int j = 1; j <= NSUSPENDED_SOLIDS; ++j) tiss = tiss + SUSPENDED_SOLIDS_CONCENTRATION(K, I, j);
          TISS(K, I) = tiss;
          const double ds = std::max(DISSOLVED_SOLIDS_CONCENTRATION(K, I), 0.0);
          RHO(K, I) = WATER_DENSITY(T2(K, I), ds, std::max(TISS(K, I), 0.0));
        }
      }
    }
  }
}

}  // namespace tv
