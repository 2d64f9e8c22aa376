// Kinetic source and sink of the nitrogen of refractory particulate organic matter, g/m^3/s:
// the nitrogen that the labile pool passes on and that of dead macrophytes, less
// decay, with the net settling at the pool's ratio.
#include "kinetics/refractory_pom_n_kinetics.h"

#include "kinetics/organic_nutrient_pools.h"

namespace tv {

void REFRACTORY_POM_N_KINETICS() {
  organic::refractory_pom(organic::nitrogen(), FLUX_RPOM_N_NET_SETTLING, RPOM_N_MACROPHYTE_MORTALITY,
                         RPOM_N_SOURCE_SINK);
}

}  // namespace tv
