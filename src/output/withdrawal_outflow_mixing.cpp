// The water leaving the model at a withdrawal-output segment s in the step
// just accepted: the total outflow Q (m^3/s) of the step's withdrawals at s
// (file withdrawals and lateral structures, not those that feed the head of a
// branch) and of every branch that ends at s, and the flow-weighted
// temperature (deg C), constituent concentrations (g/m^3) and derived values
// (their own units) of that water. Withdrawals are weighted by their layer
// flows QSW, branch outlets by their own flow-weighted means. Water that
// passes a spillway or gate whose gas option is on carries the dissolved
// oxygen below the structure instead of the cells' oxygen.
#include "output/withdrawal_outflow_mixing.h"

#include <cmath>

#include "common/model_arrays.h"
#include "common/named_views.h"
#include "common/run_state.h"
#include "common/state_layout.h"
#include "numerics/do_saturation.h"
#include "output/pending_state.h"
#include "structures/dissolved_gas_below_structure.h"
#include "structures/sources_sinks.h"

namespace tv {

namespace {

constexpr int DO_SATURATION_SLOT = 16;  // DO_PERCENT_SATURATION among the derived slots

// The first waterbody whose branches hold branch jb; 0 when none does.
int waterbody_of_branch(int jb) {
  for (int jw = 1; jw <= NWATERBODIES; ++jw)
    if (FIRST_BRANCH(jw) <= jb && jb <= LAST_BRANCH(jw)) return jw;
  return 0;
}

int derived_count(int jw) { return jw > 0 ? DERIVED_OUTPUT_COUNT(jw) : 0; }

// The structure whose gas state the water of withdrawal w carries: the first
// marked spillway, else the first marked gate. A marked structure that passes
// no flow in the step counts as unmarked (the temperature h / Qs of its water
// has no meaning).
bool gas_structure(int w, int& kind, int& number, double& qs) {
  for (int p = 1; p <= NSPILLWAYS; ++p)
    if (SPILLWAY_GAS_WITHDRAWAL(w, p) && QSPILL(p) != 0.0) {
      kind = 0;
      number = p;
      qs = QSPILL(p);
      return true;
    }
  for (int g = 1; g <= NGATES; ++g)
    if (GATE_GAS_WITHDRAWAL(w, g) && QGATE(g) != 0.0) {
      kind = 1;
      number = g;
      qs = QGATE(g);
      return true;
    }
  return false;
}

// The oxygen and its percent saturation of withdrawal w's water taken from
// the cells of its zone.
void cells_oxygen(int w, int s, int jw) {
  if (DO_INDEX >= 1 && CONSTITUENT_ACTIVE_KEYWORD(DO_INDEX) == "      ON")
    for (int k = WD_TOP_LAYER(w); k <= WD_BOTTOM_LAYER(w); ++k)
      WITHDRAWN_MASS_SUM(DO_INDEX) += CONSTITUENT_CONCENTRATION(k, s, DO_INDEX) * QSW(k, w);
  if (jw > 0 && DERIVED_OUTPUT_SWITCH(DO_SATURATION_SLOT, jw) == "      ON")
    for (int k = WD_TOP_LAYER(w); k <= WD_BOTTOM_LAYER(w); ++k)
      WITHDRAWN_DERIVED_SUM(DO_SATURATION_SLOT) += DERIVED_CONSTITUENT_VALUES(k, s, DO_SATURATION_SLOT) * QSW(k, w);
}

// The oxygen below the structure that withdrawal w's water passed, weighted
// by the structure's flow qs, and its percent saturation. The water arriving
// at the structure is the zone's flow-weighted cell oxygen: the deficit-ratio
// form of the structure moves that towards saturation.
void gas_oxygen(int w, int s, int kind, int number, double qs, double q, double h) {
  const double tg = h / qs;
  double og = 0.0;
  if (DO_INDEX >= 1) {
    for (int k = WD_TOP_LAYER(w); k <= WD_BOTTOM_LAYER(w); ++k) og += CONSTITUENT_CONCENTRATION(k, s, DO_INDEX) * QSW(k, w);
    if (q != 0.0) og = og / q;
  }
  DISSOLVED_GAS_BELOW_STRUCTURE(PRESSURE_RATIO(s), kind, number, tg, og);
  const double ps = 100.0 * og / DO_SATURATION(tg, 0.0, PRESSURE_RATIO(s), false);
  WITHDRAWN_DERIVED_SUM(DO_SATURATION_SLOT) += ps * qs;
  if (DO_INDEX >= 1) WITHDRAWN_MASS_SUM(DO_INDEX) += og * qs;
}

// One withdrawal entry w at segment s, summed over its zone, added to entry e.
void add_withdrawal(int e, int w, int s) {
  double q = 0.0;
  double h = 0.0;
  WITHDRAWN_MASS_SUM.fill(0.0);
  WITHDRAWN_DERIVED_SUM.fill(0.0);
  const int jw = waterbody_of_branch(WITHDRAWAL_BRANCH(w));
  const int nd = derived_count(jw);

  for (int k = WD_TOP_LAYER(w); k <= WD_BOTTOM_LAYER(w); ++k) {
    const double f = QSW(k, w);
    q += f;
    h += T2(k, s) * f;
    for (int n = 1; n <= NACTIVE_CONSTITUENTS; ++n) {
      const int j = ACTIVE_CONSTITUENT_LIST(n);
      if (j == DO_INDEX) continue;
      WITHDRAWN_MASS_SUM(j) += CONSTITUENT_CONCENTRATION(k, s, j) * f;
    }
    for (int n = 1; n <= nd; ++n) {
      const int d = DERIVED_OUTPUT_LIST(n, jw);
      if (d == DO_SATURATION_SLOT) continue;
      WITHDRAWN_DERIVED_SUM(d) += DERIVED_CONSTITUENT_VALUES(k, s, d) * f;
    }
  }

  // Dissolved oxygen and its saturation: from the gas state below a marked
  // structure, or from the cells.
  int kind = 0;
  int number = 0;
  double qs = 0.0;
  if (gas_structure(w, kind, number, qs))
    gas_oxygen(w, s, kind, number, qs, q, h);
  else
    cells_oxygen(w, s, jw);

  WITHDRAWAL_OUTPUT_FLOW(e) += q;
  WITHDRAWAL_OUTPUT_TEMPERATURE(e) += h;
  for (int n = 1; n <= NACTIVE_CONSTITUENTS; ++n) {
    const int j = ACTIVE_CONSTITUENT_LIST(n);
    WITHDRAWAL_OUTPUT_CONCENTRATION(j, e) += WITHDRAWN_MASS_SUM(j);
  }
  for (int n = 1; n <= nd; ++n) {
    const int d = DERIVED_OUTPUT_LIST(n, jw);
    WITHDRAWAL_OUTPUT_DERIVED(d, e) += WITHDRAWN_DERIVED_SUM(d);
  }
}

}  // namespace

int WATERBODY_OF_SEGMENT(int s) {
  for (int jw = 1; jw <= NWATERBODIES; ++jw)
    if (BRANCH_UP_SEGMENT(FIRST_BRANCH(jw)) <= s && s <= BRANCH_DOWN_SEGMENT(LAST_BRANCH(jw))) return jw;
  return 0;
}

void MIX_WITHDRAWAL_OUTFLOW(int e) {
  const int s = WITHDRAWAL_OUTPUT_SEGMENTS(e);

  // 1. Clear the entry.
  WITHDRAWAL_OUTPUT_FLOW(e) = 0.0;
  WITHDRAWAL_OUTPUT_TEMPERATURE(e) = 0.0;
  for (int j = 1; j <= NCONSTITUENTS; ++j) WITHDRAWAL_OUTPUT_CONCENTRATION(j, e) = 0.0;
  for (int d = 1; d <= NDERIVED_CONSTITUENTS; ++d) WITHDRAWAL_OUTPUT_DERIVED(d, e) = 0.0;
  WITHDRAWAL_DERIVED_LAYER_SUM.fill(0.0);

  // 2. The step's withdrawals at the segment; structures that feed the head
  // of a branch keep their water in the model.
  for (int w = 1; w <= NWITHDRAWALS_IN_STEP; ++w)
    if (IWD(w) == s && QWD(w) != 0.0 && WITHDRAWAL_IS_STRUCTURE(w) == 0) add_withdrawal(e, w, s);

  // 3. Every branch that ends at the segment, with its own flow-weighted
  // means; its derived values from the cells, layer by layer.
  for (int jw = 1; jw <= NWATERBODIES; ++jw)
    for (int jb = FIRST_BRANCH(jw); jb <= LAST_BRANCH(jw); ++jb) {
      if (BRANCH_DOWN_SEGMENT(jb) != s) continue;
      const double b = BRANCH_TOTAL_OUTFLOW(jb);
      WITHDRAWAL_OUTPUT_FLOW(e) += b;
      WITHDRAWAL_OUTPUT_TEMPERATURE(e) += BRANCH_OUTFLOW_TEMPERATURE(jb) * b;
      for (int n = 1; n <= NACTIVE_CONSTITUENTS; ++n) {
        const int j = ACTIVE_CONSTITUENT_LIST(n);
        WITHDRAWAL_OUTPUT_CONCENTRATION(j, e) += OUTFLOW_CONCENTRATION(j, jb) * b;
      }
      for (int k = WATERBODY_SURFACE_LAYER(jw); k <= KBOT(s); ++k)
        for (int n = 1; n <= DERIVED_OUTPUT_COUNT(jw); ++n) {
          const int d = DERIVED_OUTPUT_LIST(n, jw);
          WITHDRAWAL_DERIVED_LAYER_SUM(d) += DERIVED_CONSTITUENT_VALUES(k, s, d) * QOUT(k, jb);
        }
      for (int n = 1; n <= DERIVED_OUTPUT_COUNT(jw); ++n) {
        const int d = DERIVED_OUTPUT_LIST(n, jw);
        WITHDRAWAL_OUTPUT_DERIVED(d, e) += WITHDRAWAL_DERIVED_LAYER_SUM(d);
      }
    }

  // 4. Flow-weighted means; flows of opposite sign that cancel exactly leave
  // the sums undivided.
  const double q = WITHDRAWAL_OUTPUT_FLOW(e);
  if (q != 0.0) {
    WITHDRAWAL_OUTPUT_TEMPERATURE(e) /= q;
    for (int n = 1; n <= NACTIVE_CONSTITUENTS; ++n) {
      const int j = ACTIVE_CONSTITUENT_LIST(n);
      WITHDRAWAL_OUTPUT_CONCENTRATION(j, e) /= q;
    }
    const int jw = WATERBODY_OF_SEGMENT(s);
    for (int n = 1; n <= derived_count(jw); ++n) {
      const int d = DERIVED_OUTPUT_LIST(n, jw);
      WITHDRAWAL_OUTPUT_DERIVED(d, e) /= q;
    }
  }
}

}  // namespace tv
