// The one algorithm of the three members of a CBOD group (oxygen demand,
// phosphorus, nitrogen): first-order decay at the group's per-cell rate and
// settling at the group's velocity, g/m^3/s, with the member's settling slot
// summed over the groups of the pass.
#pragma once

#include "common/model_arrays.h"
#include "common/run_scalars.h"
#include "common/run_state.h"
#include "common/state_layout.h"
#include "kinetics/settling_bound.h"

namespace tv::cbod {

// Whether state variable v is among the active ones of the run.
inline bool active(int v) {
  for (int n = 1; n <= NACTIVE_CONSTITUENTS; ++n)
    if (ACTIVE_CONSTITUENT_LIST(n) == v) return true;
  return false;
}

// Whether group j is the lowest-numbered group whose member (positions
// `index`) is computed in the pass: the first call of the member in a pass
// over a branch, which clears its slots.
inline bool first_group(int j, const Array<int32_t, 1>& index) {
  for (int g = 1; g < j; ++g)
    if (CBOD_GROUP_ON(g) && active(index(g))) return false;
  return true;
}

// Member positions index, concentration x and source/sink ss (layer x segment x group), its
// settling slot, and the decay slot that only the oxygen demand keeps (null
// for the phosphorus and nitrogen members).
inline void member_kinetics(int j, const Array<int32_t, 1>& index, const Array<Real, 3>& x, Array<Real, 3>& ss, Array<Real, 2>& settling,
                            Array<Real, 2>* decay) {
  const int iu = CURRENT_UPSTREAM_SEGMENT;
  const int id = CURRENT_DOWNSTREAM_SEGMENT;
  if (first_group(j, index))
    for (int i = iu; i <= id; ++i)
      for (int k = 1; k <= NLAYERS; ++k) {
        settling(k, i) = 0.0;
        if (decay) (*decay)(k, i) = 0.0;
      }
  const double w = CBOD_SETTLING_RATE(j);
  for (int i = iu; i <= id; ++i) {
    const int kb = KBOT(i);
    for (int k = KT; k <= kb; ++k) {
      // Gain from the cell above (nothing above the surface), loss through
      // the floor; each cell gives at most its content in one step.
      const double s = net_settling(w, x(k - 1, i, j), x(k, i, j), k, i);
      settling(k, i) += s;
      if (decay) (*decay)(k, i) += CBOD_DECAY_RATE(k, i, j) * x(k, i, j);
      ss(k, i, j) = -CBOD_DECAY_RATE(k, i, j) * x(k, i, j) + s;
    }
  }
}

}  // namespace tv::cbod
