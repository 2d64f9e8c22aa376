// Kinetic source and sink of the nitrogen of labile particulate organic matter, g/m^3/s:
// the nitrogen of algal particulate mortality, dead macrophytes and zooplankton
// mortality and egestion, less grazing, decay, transfer and settling.
#include "kinetics/labile_pom_n_kinetics.h"

#include "kinetics/organic_nutrient_pools.h"

namespace tv {

void LABILE_POM_N_KINETICS() {
  organic::labile_pom(organic::nitrogen(), FLUX_LPOM_N_ALGAL_PRODUCTION, FLUX_LPOM_N_NET_SETTLING,
                     LPOM_N_MACROPHYTE_MORTALITY, LPOM_N_ZOOPLANKTON_SOURCE, LPOM_N_ZOOPLANKTON_GRAZING,
                     LPOM_N_SOURCE_SINK);
}

}  // namespace tv
