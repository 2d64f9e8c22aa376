// Kinetic source and sink of the phosphorus of refractory particulate organic matter, g/m^3/s:
// the phosphorus that the labile pool passes on and that of dead macrophytes, less
// decay, with the net settling at the pool's ratio.
#include "kinetics/refractory_pom_p_kinetics.h"

#include "kinetics/organic_nutrient_pools.h"

namespace tv {

void REFRACTORY_POM_P_KINETICS() {
  organic::refractory_pom(organic::phosphorus(), FLUX_RPOM_P_NET_SETTLING, RPOM_P_MACROPHYTE_MORTALITY,
                         RPOM_P_SOURCE_SINK);
}

}  // namespace tv
