// Kinetic source and sink of labile dissolved organic matter, g/m^3/s: all
// of the excretion and the dissolved share of the mortality of algae and
// epiphyton, the dissolved share of dead macrophytes, less its decay and its
// transfer to the refractory pool.
#include "kinetics/labile_dom_kinetics.h"

#include "common/named_views.h"
#include "kinetics/organic_matter_terms.h"

namespace tv {

void LABILE_DOM_KINETICS() {
  organic::clear(FLUX_LDOM_ALGAL_MORTALITY, FLUX_LDOM_EPIPHYTON_MORTALITY, FLUX_LDOM_MACROPHYTE_MORTALITY);
  organic::each_cell([](int k, int i) {
    for (int a = 1; a <= NALGALGROUPS; ++a)
      if (ALGAL_GROUP_ON(a))
        FLUX_LDOM_ALGAL_MORTALITY(k, i) +=
            (CELL_ALGAL_EXCRETION_RATE(k, i, a) + (1.0 - ALGAL_POM_FRACTION(a)) * CELL_ALGAL_MORTALITY_RATE(k, i, a)) *
            ALGAE_CONCENTRATION(k, i, a);
    for (int e = 1; e <= NEPIPHYTONGROUPS; ++e)
      if (EPIPHYTON_ON(JW, e))
        FLUX_LDOM_EPIPHYTON_MORTALITY(k, i) += (CELL_EPIPHYTON_EXCRETION_RATE(k, i, e) +
                                                (1.0 - EPIPHYTON_POM_FRACTION(e)) * CELL_EPIPHYTON_MORTALITY_RATE(k, i, e)) *
                                               EPIPHYTON_PER_VOLUME(k, i, e);
    FLUX_LDOM_MACROPHYTE_MORTALITY(k, i) =
        organic::macrophyte_sum(k, i, [](int m) { return 1.0 - MACROPHYTE_POM_FRACTION(m); });
    LDOM_SOURCE_SINK(k, i) = FLUX_LDOM_ALGAL_MORTALITY(k, i) + FLUX_LDOM_EPIPHYTON_MORTALITY(k, i) -
                             FLUX_LDOM_DECAY(k, i) - FLUX_LDOM_DECAY_TO_RDOM(k, i) +
                             FLUX_LDOM_MACROPHYTE_MORTALITY(k, i);
  });
}

}  // namespace tv
