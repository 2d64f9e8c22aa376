// Kinetic source and sink of algal group g, g/m^3/s: the net settling term of
// the rates plus growth less excretion, mortality and respiration (1/s) times
// the biomass (g/m^3), less what every zooplankton group grazes.
#include "kinetics/algae_kinetics.h"

#include "common/model_arrays.h"
#include "common/named_views.h"
#include "common/option_flags.h"
#include "common/run_state.h"
#include "common/state_layout.h"

namespace tv {

void ALGAE_KINETICS(int g) {
  const int iu = CURRENT_UPSTREAM_SEGMENT;
  const int id = CURRENT_DOWNSTREAM_SEGMENT;
  for (int i = iu; i <= id; ++i)
    for (int k = 1; k <= NLAYERS; ++k) ALGAE_GRAZING_LOSS(k, i, g) = 0.0;
  for (int i = iu; i <= id; ++i) {
    const int kb = KBOT(i);
    for (int k = KT; k <= kb; ++k) {
      if (ZOOPLANKTON_ON)
        for (int z = 1; z <= NZOOPLANKTONGROUPS; ++z) ALGAE_GRAZING_LOSS(k, i, g) += ZOOPLANKTON_ALGAE_GRAZING(k, i, g, z);
      ALGAE_SOURCE_SINK(k, i, g) = ALGAL_RATE_5(k, i, g) +
                                   (CELL_ALGAL_GROWTH_RATE(k, i, g) - CELL_ALGAL_EXCRETION_RATE(k, i, g) -
                                    CELL_ALGAL_MORTALITY_RATE(k, i, g) - CELL_ALGAL_RESPIRATION_RATE(k, i, g)) *
                                       ALGAE_CONCENTRATION(k, i, g) -
                                   ALGAE_GRAZING_LOSS(k, i, g);
    }
  }
}

}  // namespace tv
