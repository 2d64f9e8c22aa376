// Withdrawals: the control file's lateral outflows (m^3/s), each taken from
// the layers of its segment by selective withdrawal around its elevation.
#include "common/model_arrays.h"
#include "common/option_flags.h"
#include "common/run_state.h"
#include "structures/branch_sources.h"
#include "structures/selective_withdrawal.h"

namespace tv {

void WITHDRAWALS() {
  for (int32_t j = 1; j <= NWITHDRAWALS; ++j) {
    if (WITHDRAWAL_BRANCH(j) != BRANCH_INDEX) continue;
    // A segment no longer active passes its withdrawal to the first active one.
    I = IWD(j) < CUS(BRANCH_INDEX) ? CUS(BRANCH_INDEX) : IWD(j);
    WITHDRAWAL_PROFILE(j);
    for (K = WD_TOP_LAYER(j); K <= WD_BOTTOM_LAYER(j); ++K) CELL_SOURCE_FLOW(K, I) -= QSW(K, j);
  }
}

}  // namespace tv
