// Kinetic source and sink of the phosphorus of labile dissolved organic matter, g/m^3/s:
// the phosphorus of algal and epiphyton excretion and dissolved mortality and of dead
// macrophytes, less decay and transfer at the pool's phosphorus ratio.
#include "kinetics/labile_dom_p_kinetics.h"

#include "kinetics/organic_nutrient_pools.h"

namespace tv {

void LABILE_DOM_P_KINETICS() {
  organic::labile_dom(organic::phosphorus(), FLUX_LDOM_P_ALGAL_MORTALITY, FLUX_LDOM_P_EPIPHYTON_MORTALITY,
                     LDOM_P_MACROPHYTE_MORTALITY, LDOM_P_SOURCE_SINK);
}

}  // namespace tv
