// Kinetic source and sink of every zooplankton group (g/m^3/s): the
// assimilated part of the ingestion less respiration and mortality (1/s),
// times the group's biomass (g/m^3), less what the grazers (the group itself
// included) eat of it. The rates are those of the last cell pass of the
// kinetic rates; every call computes every group, so the calls made for
// several active groups in one pass all give the same terms.
#include "kinetics/zooplankton_kinetics.h"

#include "common/model_arrays.h"
#include "common/named_views.h"
#include "common/run_state.h"
#include "common/state_layout.h"

namespace tv {

void ZOOPLANKTON_KINETICS() {
  const int iu = CURRENT_UPSTREAM_SEGMENT;
  const int id = CURRENT_DOWNSTREAM_SEGMENT;
  for (int i = iu; i <= id; ++i) {
    const int kb = KBOT(i);
    for (int k = KT; k <= kb; ++k)
      for (int z = 1; z <= NZOOPLANKTONGROUPS; ++z) {
        // 1. What every grazer eats of the group.
        double p = 0.0;
        for (int g = 1; g <= NZOOPLANKTONGROUPS; ++g) p = p + ZOOPLANKTON_ZOO_GRAZING(k, i, z, g);
        // 2. Net growth of the group's biomass less that loss; not clipped.
        ZOOPLANKTON_SOURCE_SINK(k, i, z) = (ZOOPLANKTON_INGESTION(k, i, z) * ZOOPLANKTON_ASSIMILATION_EFFICIENCY(z) -
                                            ZOOPLANKTON_RESPIRATION(k, i, z) - ZOOPLANKTON_MORTALITY(k, i, z)) *
                                               ZOOPLANKTON_CONCENTRATION(k, i, z) -
                                           p;
      }
  }
}

}  // namespace tv
