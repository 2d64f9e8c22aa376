// Outlet structures: each dam outlet or turbine of a branch takes its flow
// QSTR (m^3/s) from the layers of the branch's last segment by selective
// withdrawal; the branch's total outflow carries the flow-weighted
// temperature (deg C) and constituent concentrations (g/m^3) of the water it
// took, and where it feeds the upstream end of another branch it becomes that
// branch's outlet inflow, mixed with what other branches deliver there.
#include "structures/outlet_structures.h"

#include "common/model_arrays.h"
#include "common/named_views.h"
#include "common/run_scalars.h"
#include "common/run_state.h"
#include "structures/selective_withdrawal.h"

namespace tv {

void CLEAR_OUTLET_TOTALS() {
  const int32_t jb = BRANCH_INDEX;
  WITHDRAWN_MASS_SUM.fill(0.0);
  BRANCH_TOTAL_OUTFLOW(jb) = 0.0;
  for (int32_t k = 1; k <= NLAYERS; ++k) QOUT(k, jb) = 0.0;
}

void OUTLET_STRUCTURES() {
  const int32_t jb = BRANCH_INDEX;
  double h = 0.0;
  // Every outlet with a flow, by selective withdrawal.
  for (int32_t js = 1; js <= BRANCH_STRUCTURE_COUNT(jb); ++js)
    if (QSTR(js, jb) != 0.0) STRUCTURE_OUTFLOW_PROFILE(js);
  // The branch's outflow and the water it carries.
  BRANCH_OUTFLOW_TOTALS(jb, CURRENT_DOWNSTREAM_SEGMENT, h);
  // Handed on to the branch it feeds.
  if (BRANCH_TOTAL_OUTFLOW(jb) != 0.0 && BRANCH_OUTFLOW_TO_BRANCH(jb))
    ADD_TO_OUTLET_INFLOW(DOWNSTREAM_RECEIVING_BRANCH(jb), BRANCH_TOTAL_OUTFLOW(jb), h, WITHDRAWN_MASS_SUM);
}

void BRANCH_OUTFLOW_TOTALS(int32_t jb, int32_t s, double& h, const StructureGas* gas) {
  for (int32_t k = KT; k <= KBOT(s); ++k) {
    BRANCH_TOTAL_OUTFLOW(jb) += QOUT(k, jb);
    h += QOUT(k, jb) * T2(k, s);
    for (int32_t n = 1; n <= NACTIVE_CONSTITUENTS; ++n) {
      const int32_t c = ACTIVE_CONSTITUENT_LIST(n);
      WITHDRAWN_MASS_SUM(c) += QOUT(k, jb) * concentration_passing(k, s, c, gas);
    }
  }
  // Without outflow the last temperature and concentrations stay.
  if (BRANCH_TOTAL_OUTFLOW(jb) != 0.0) {
    BRANCH_OUTFLOW_TEMPERATURE(jb) = h / BRANCH_TOTAL_OUTFLOW(jb);
    for (int32_t n = 1; n <= NACTIVE_CONSTITUENTS; ++n) {
      const int32_t c = ACTIVE_CONSTITUENT_LIST(n);
      OUTFLOW_CONCENTRATION(c, jb) = WITHDRAWN_MASS_SUM(c) / BRANCH_TOTAL_OUTFLOW(jb);
    }
  }
}

void ADD_TO_OUTLET_INFLOW(int32_t rb, double f, double h, const Array<Real, 1>& mass_sums) {
  const double q0 = OUTLET_INFLOW(rb);
  // Flows of opposite sign can cancel: the mean of no water stays as it was.
  if (f + q0 != 0.0) {
    OUTLET_INFLOW_TEMPERATURE(rb) = (h + q0 * OUTLET_INFLOW_TEMPERATURE(rb)) / (f + q0);
    for (int32_t n = 1; n <= NACTIVE_CONSTITUENTS; ++n) {
      const int32_t c = ACTIVE_CONSTITUENT_LIST(n);
      OUTLET_INFLOW_CONCENTRATION(c, rb) = (mass_sums(c) + q0 * OUTLET_INFLOW_CONCENTRATION(c, rb)) / (f + q0);
    }
  }
  OUTLET_INFLOW(rb) = q0 + f;
}

}  // namespace tv
