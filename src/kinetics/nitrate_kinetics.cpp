// Kinetic source and sink of nitrate, g/m^3/s: nitrification adds what it
// takes from ammonium; denitrification, the nitrate share of the algal and
// epiphyton nitrogen uptake (one minus the ammonium preference) and the
// uptake by the sediment strip beside each cell (a transfer velocity, m/s,
// times the denitrification temperature multiplier) remove it.
#include "kinetics/nitrate_kinetics.h"

#include "common/model_arrays.h"
#include "common/named_views.h"
#include "common/run_state.h"
#include "common/state_layout.h"
#include "kinetics/ammonium_kinetics.h"
#include "kinetics/kinetics_work.h"

namespace tv {

void NITRATE_KINETICS() {
  const int iu = CURRENT_UPSTREAM_SEGMENT;
  const int id = CURRENT_DOWNSTREAM_SEGMENT;
  for (int i = iu; i <= id; ++i)
    for (int k = 1; k <= NLAYERS; ++k) {
      FLUX_NO3_ALGAL_GROWTH(k, i) = 0.0;
      FLUX_NO3_EPIPHYTON_GROWTH(k, i) = 0.0;
    }

  for (int i = iu; i <= id; ++i) {
    const int kb = KBOT(i);
    for (int k = KT; k <= kb; ++k) {
      const double nh4 = NH4_CONCENTRATION(k, i);
      const double no3 = NO3_CONCENTRATION(k, i);

      // The nitrate share of the uptake of each group that takes nitrogen.
      for (int j = 1; j <= NALGALGROUPS; ++j)
        if (ALGAL_GROUP_ON(j) && ALGAL_N_HALF_SATURATION(j) > 0.0) {
          NO3_PREFERENCE = 1.0 - ammonium_preference(ALGAL_NH4_PREFERENCE_OPTION(j),
                                                     ALGAL_AMMONIUM_PREFERENCE_HALF_SATURATION(j), nh4, no3);
          FLUX_NO3_ALGAL_GROWTH(k, i) +=
              CELL_ALGAL_GROWTH_RATE(k, i, j) * ALGAE_CONCENTRATION(k, i, j) * NO3_PREFERENCE * ALGAL_N_FRACTION(j);
        }
      for (int e = 1; e <= NEPIPHYTONGROUPS; ++e)
        if (EPIPHYTON_ON(JW, e) && EPIPHYTON_N_HALF_SATURATION(e) > 0.0) {
          NO3_PREFERENCE = 1.0 - ammonium_preference(EPIPHYTON_NH4_PREFERENCE_OPTION(e),
                                                     EPIPHYTON_AMMONIUM_PREFERENCE_HALF_SATURATION(e), nh4, no3);
          FLUX_NO3_EPIPHYTON_GROWTH(k, i) += CELL_EPIPHYTON_GROWTH_RATE(k, i, e) * EPIPHYTON_PER_VOLUME(k, i, e) *
                                             NO3_PREFERENCE * EPIPHYTON_N_FRACTION(e);
        }

      // Sediment uptake over the bottom strip beside the cell.
      const double w = k == kb ? CELL_WIDTH(k, i) : CELL_WIDTH(k, i) - CELL_WIDTH(k + 1, i);
      FLUX_NO3_SEDIMENT_UPTAKE(k, i) =
          no3 * NO3_SEDIMENT_UPTAKE_RATE(JW) * DENITRIFICATION_TEMP_FACTOR(k, i) * w / CELL_AREA(k, i);

      NO3_SOURCE_SINK(k, i) = FLUX_NH4_NITRIFICATION(k, i) - FLUX_NO3_DENITRIFICATION(k, i) -
                              FLUX_NO3_ALGAL_GROWTH(k, i) - FLUX_NO3_EPIPHYTON_GROWTH(k, i) -
                              FLUX_NO3_SEDIMENT_UPTAKE(k, i);
    }
  }
}

}  // namespace tv
