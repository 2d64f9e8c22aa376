// Kinetic source and sink of the phosphorus of labile particulate organic matter, g/m^3/s:
// the phosphorus of algal particulate mortality, dead macrophytes and zooplankton
// mortality and egestion, less grazing, decay, transfer and settling.
#include "kinetics/labile_pom_p_kinetics.h"

#include "kinetics/organic_nutrient_pools.h"

namespace tv {

void LABILE_POM_P_KINETICS() {
  organic::labile_pom(organic::phosphorus(), FLUX_LPOM_P_ALGAL_PRODUCTION, FLUX_LPOM_P_NET_SETTLING,
                     LPOM_P_MACROPHYTE_MORTALITY, LPOM_P_ZOOPLANKTON_SOURCE, LPOM_P_ZOOPLANKTON_GRAZING,
                     LPOM_P_SOURCE_SINK);
}

}  // namespace tv
