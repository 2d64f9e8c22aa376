// Phosphorus of the organic sediment of each cell, SEDP (g/m^3 of cell
// volume), in every step: the phosphorus of the algae, CBOD and organic matter
// that settle onto the channel bottom under the cell and of the particulate
// share of epiphyton mortality, what slides down the shelf from the cell above
// less what slides on, less decay and burial (the rates of the last kinetics
// pass). Reads BOTTOM_AREA_PER_VOLUME as SEDIMENT_KINETICS left it.
#include "kinetics/sediment_p_kinetics.h"

#include <algorithm>

#include "common/model_arrays.h"
#include "common/named_views.h"
#include "common/run_state.h"
#include "common/state_layout.h"
#include "kinetics/kinetics_work.h"
#include "kinetics/sediment_terms.h"
#include "kinetics/settling_bound.h"

namespace tv {

void SEDIMENT_P_KINETICS() {
  const int jw = JW;
  sediment::clear(FLUX_SEDIMENT_ALGAL_P_SETTLING, FLUX_SEDIMENT_EPIPHYTON_P_SETTLING, FLUX_SEDIMENT_CBOD_P_SETTLING);
  for (int i = CURRENT_UPSTREAM_SEGMENT; i <= CURRENT_DOWNSTREAM_SEGMENT; ++i) {
    const int kb = KBOT(i);
    double d_above = 0.0;
    for (int k = KT; k <= kb; ++k) {
      const double bottom = BOTTOM_AREA_PER_VOLUME(k, i);
      for (int j = 1; j <= NALGALGROUPS; ++j)
        if (ALGAL_GROUP_ON(j))
          FLUX_SEDIMENT_ALGAL_P_SETTLING(k, i) += cell_settling_velocity(std::max(ALGAL_SETTLING_RATE(j), 0.0), k, i) *
                                                  ALGAL_P_FRACTION(j) * ALGAE_CONCENTRATION(k, i, j) * bottom;
      for (int j = 1; j <= NEPIPHYTONGROUPS; ++j)
        if (EPIPHYTON_ON(jw, j))
          FLUX_SEDIMENT_EPIPHYTON_P_SETTLING(k, i) += EPIPHYTON_POM_FRACTION(j) * EPIPHYTON_P_FRACTION(j) *
                                                      CELL_EPIPHYTON_MORTALITY_RATE(k, i, j) *
                                                      EPIPHYTON_PER_VOLUME(k, i, j);
      for (int j = 1; j <= NCBODGROUPS; ++j)
        if (CBOD_GROUP_ON(j))
          FLUX_SEDIMENT_CBOD_P_SETTLING(k, i) += cell_settling_velocity(std::max(CBOD_SETTLING_RATE(j), 0.0), k, i) *
                                                 CBOD_P_CONCENTRATION(k, i, j) * bottom;
      FLUX_SEDIMENT_P_LPOM_SETTLING(k, i) = cell_settling_velocity(POM_SETTLING_RATE(jw), k, i) *
                                            (LPOM_P_CONCENTRATION(k, i) + RPOM_P_CONCENTRATION(k, i)) * bottom;

      const double d = sediment::downslope(k, i, kb, SEDP(k, i));
      FLUX_SEDIMENT_NET_P_SETTLING(k, i) = d_above - d;
      d_above = d;

      SEDP(k, i) = std::max(
          0.0, SEDP(k, i) + (FLUX_SEDIMENT_EPIPHYTON_P_SETTLING(k, i) + FLUX_SEDIMENT_ALGAL_P_SETTLING(k, i) +
                             FLUX_SEDIMENT_P_LPOM_SETTLING(k, i) + FLUX_SEDIMENT_CBOD_P_SETTLING(k, i) +
                             FLUX_SEDIMENT_NET_P_SETTLING(k, i) - FLUX_SEDIMENT_P_DECAY(k, i) -
                             FLUX_SEDIMENT_P_FIRST_ORDER_LOSS(k, i)) *
                                DLT);
    }
  }
}

}  // namespace tv
