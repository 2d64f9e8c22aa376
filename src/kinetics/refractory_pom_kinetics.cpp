// Kinetic source and sink of refractory particulate organic matter,
// g/m^3/s: what the labile particulate pool passes on and the refractory part
// of dead macrophytes, less decay, with the net settling at the waterbody's
// velocity (m/s) from the cell above and through the floor.
#include "kinetics/refractory_pom_kinetics.h"

#include "common/named_views.h"
#include "kinetics/organic_matter_terms.h"
#include "kinetics/settling_bound.h"

namespace tv {

void REFRACTORY_POM_KINETICS() {
  organic::clear(FLUX_RPOM_MACROPHYTE_MORTALITY);
  organic::each_cell([](int k, int i) {
    FLUX_RPOM_NET_SETTLING(k, i) =
        net_settling(POM_SETTLING_RATE(JW), RPOM_CONCENTRATION(k - 1, i), RPOM_CONCENTRATION(k, i), k, i);
    FLUX_RPOM_MACROPHYTE_MORTALITY(k, i) = organic::macrophyte_sum(
        k, i, [](int m) { return MACROPHYTE_POM_FRACTION(m) * (1.0 - MACROPHYTE_LABILE_POM_FRACTION(m)); });
    RPOM_SOURCE_SINK(k, i) = FLUX_LPOM_DECAY_TO_RPOM(k, i) + FLUX_RPOM_NET_SETTLING(k, i) - FLUX_RPOM_DECAY(k, i) +
                             FLUX_RPOM_MACROPHYTE_MORTALITY(k, i);
  });
}

}  // namespace tv
