// Nitrogen of the organic sediment of each cell, SEDN (g/m^3 of cell volume),
// in every step: the nitrogen of the algae, CBOD and organic matter that
// settle onto the channel bottom under the cell and of the particulate share
// of epiphyton mortality, the share of the nitrate taken up through the bottom
// (a transfer velocity, m/s, times the denitrification temperature multiplier)
// that stays in the sediment, what slides down the shelf from the cell above
// less what slides on, less decay and burial (the rates of the last kinetics
// pass). Reads BOTTOM_AREA_PER_VOLUME as SEDIMENT_KINETICS left it.
#include "kinetics/sediment_n_kinetics.h"

#include <algorithm>

#include "common/model_arrays.h"
#include "common/named_views.h"
#include "common/run_state.h"
#include "common/state_layout.h"
#include "kinetics/kinetics_work.h"
#include "kinetics/sediment_terms.h"
#include "kinetics/settling_bound.h"

namespace tv {

void SEDIMENT_N_KINETICS() {
  const int jw = JW;
  sediment::clear(FLUX_SEDIMENT_ALGAL_N_SETTLING, FLUX_SEDIMENT_EPIPHYTON_N_SETTLING, FLUX_SEDIMENT_CBOD_N_SETTLING);
  for (int i = CURRENT_UPSTREAM_SEGMENT; i <= CURRENT_DOWNSTREAM_SEGMENT; ++i) {
    const int kb = KBOT(i);
    double d_above = 0.0;
    for (int k = KT; k <= kb; ++k) {
      const double bottom = BOTTOM_AREA_PER_VOLUME(k, i);
      for (int j = 1; j <= NALGALGROUPS; ++j)
        if (ALGAL_GROUP_ON(j))
          FLUX_SEDIMENT_ALGAL_N_SETTLING(k, i) += cell_settling_velocity(std::max(ALGAL_SETTLING_RATE(j), 0.0), k, i) *
                                                  ALGAL_N_FRACTION(j) * ALGAE_CONCENTRATION(k, i, j) * bottom;
      for (int j = 1; j <= NEPIPHYTONGROUPS; ++j)
        if (EPIPHYTON_ON(jw, j))
          FLUX_SEDIMENT_EPIPHYTON_N_SETTLING(k, i) += EPIPHYTON_POM_FRACTION(j) * EPIPHYTON_N_FRACTION(j) *
                                                      CELL_EPIPHYTON_MORTALITY_RATE(k, i, j) *
                                                      EPIPHYTON_PER_VOLUME(k, i, j);
      for (int j = 1; j <= NCBODGROUPS; ++j)
        if (CBOD_GROUP_ON(j))
          FLUX_SEDIMENT_CBOD_N_SETTLING(k, i) += cell_settling_velocity(std::max(CBOD_SETTLING_RATE(j), 0.0), k, i) *
                                                 CBOD_N_CONCENTRATION(k, i, j) * bottom;
      FLUX_SEDIMENT_N_LPOM_SETTLING(k, i) = cell_settling_velocity(POM_SETTLING_RATE(jw), k, i) *
                                            (LPOM_N_CONCENTRATION(k, i) + RPOM_N_CONCENTRATION(k, i)) * bottom;

      const double d = sediment::downslope(k, i, kb, SEDN(k, i));
      FLUX_SEDIMENT_NET_N_SETTLING(k, i) = d_above - d;
      d_above = d;

      // The sediment's share of the nitrate taken up through the bottom
      // beside the cell.
      const double uptake = NO3_SEDIMENT_FRACTION(jw) * NO3_CONCENTRATION(k, i) * NO3_SEDIMENT_UPTAKE_RATE(jw) *
                            DENITRIFICATION_TEMP_FACTOR(k, i);
      FLUX_SEDIMENT_N_DENITRIFICATION(k, i) =
          k == kb ? uptake * CELL_WIDTH(k, i) / CELL_AREA(k, i)
                  : uptake * (CELL_WIDTH(k, i) - CELL_WIDTH(k + 1, i)) / CELL_AREA(k, i);

      SEDN(k, i) = std::max(
          0.0, SEDN(k, i) + (FLUX_SEDIMENT_EPIPHYTON_N_SETTLING(k, i) + FLUX_SEDIMENT_ALGAL_N_SETTLING(k, i) +
                             FLUX_SEDIMENT_N_LPOM_SETTLING(k, i) + FLUX_SEDIMENT_CBOD_N_SETTLING(k, i) +
                             FLUX_SEDIMENT_NET_N_SETTLING(k, i) + FLUX_SEDIMENT_N_DENITRIFICATION(k, i) -
                             FLUX_SEDIMENT_N_DECAY(k, i) - FLUX_SEDIMENT_N_FIRST_ORDER_LOSS(k, i)) *
                                DLT);
    }
  }
}

}  // namespace tv
