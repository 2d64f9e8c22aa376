// Kinetic source and sink of labile particulate organic matter, g/m^3/s: the
// particulate share of the mortality of algae and epiphyton, the labile part
// of dead macrophytes, zooplankton mortality and egestion, less the grazing of
// zooplankton, decay and transfer to the refractory pool, and the net settling
// at the waterbody's velocity (m/s) from the cell above and through the floor.
#include "kinetics/labile_pom_kinetics.h"

#include "common/named_views.h"
#include "common/option_flags.h"
#include "kinetics/organic_matter_terms.h"
#include "kinetics/settling_bound.h"

namespace tv {

void LABILE_POM_KINETICS() {
  organic::clear(FLUX_LPOM_ALGAL_PRODUCTION, FLUX_LPOM_EPIPHYTON_PRODUCTION, FLUX_LPOM_MACROPHYTE_MORTALITY,
                 LPOM_ZOOPLANKTON_SOURCE, LPOM_ZOOPLANKTON_SINK);
  organic::each_cell([](int k, int i) {
    for (int a = 1; a <= NALGALGROUPS; ++a)
      if (ALGAL_GROUP_ON(a))
        FLUX_LPOM_ALGAL_PRODUCTION(k, i) +=
            ALGAL_POM_FRACTION(a) * CELL_ALGAL_MORTALITY_RATE(k, i, a) * ALGAE_CONCENTRATION(k, i, a);
    for (int e = 1; e <= NEPIPHYTONGROUPS; ++e)
      if (EPIPHYTON_ON(JW, e))
        FLUX_LPOM_EPIPHYTON_PRODUCTION(k, i) +=
            EPIPHYTON_POM_FRACTION(e) * CELL_EPIPHYTON_MORTALITY_RATE(k, i, e) * EPIPHYTON_PER_VOLUME(k, i, e);
    FLUX_LPOM_NET_SETTLING(k, i) =
        net_settling(POM_SETTLING_RATE(JW), LPOM_CONCENTRATION(k - 1, i), LPOM_CONCENTRATION(k, i), k, i);
    FLUX_LPOM_MACROPHYTE_MORTALITY(k, i) = organic::macrophyte_sum(
        k, i, [](int m) { return MACROPHYTE_POM_FRACTION(m) * MACROPHYTE_LABILE_POM_FRACTION(m); });
    // Zooplankton: mortality and egestion whatever the food; grazing in
    // proportion to the LPOM share of the food a group finds.
    if (ZOOPLANKTON_ON)
      for (int z = 1; z <= NZOOPLANKTONGROUPS; ++z) {
        const double zc = ZOOPLANKTON_CONCENTRATION(k, i, z);
        const double g = ZOOPLANKTON_INGESTION(k, i, z);
        LPOM_ZOOPLANKTON_SOURCE(k, i) +=
            zc * (ZOOPLANKTON_MORTALITY(k, i, z) + g - g * ZOOPLANKTON_ASSIMILATION_EFFICIENCY(z));
        if (ZOOPLANKTON_FOOD(k, i, z) > 0.0)
          LPOM_ZOOPLANKTON_SINK(k, i) +=
              zc * ZOOPLANKTON_POM_PREFERENCE(z) * g * LPOM_CONCENTRATION(k, i) / ZOOPLANKTON_FOOD(k, i, z);
      }
    LPOM_SOURCE_SINK(k, i) = FLUX_LPOM_ALGAL_PRODUCTION(k, i) + FLUX_LPOM_EPIPHYTON_PRODUCTION(k, i) -
                             FLUX_LPOM_DECAY(k, i) + FLUX_LPOM_NET_SETTLING(k, i) - FLUX_LPOM_DECAY_TO_RPOM(k, i) +
                             FLUX_LPOM_MACROPHYTE_MORTALITY(k, i) + LPOM_ZOOPLANKTON_SOURCE(k, i) -
                             LPOM_ZOOPLANKTON_SINK(k, i);
  });
}

}  // namespace tv
