// Kinetic source and sink of the nitrogen of labile dissolved organic matter, g/m^3/s:
// the nitrogen of algal and epiphyton excretion and dissolved mortality and of dead
// macrophytes, less decay and transfer at the pool's nitrogen ratio.
#include "kinetics/labile_dom_n_kinetics.h"

#include "kinetics/organic_nutrient_pools.h"

namespace tv {

void LABILE_DOM_N_KINETICS() {
  organic::labile_dom(organic::nitrogen(), FLUX_LDOM_N_ALGAL_MORTALITY, FLUX_LDOM_N_EPIPHYTON_MORTALITY,
                     LDOM_N_MACROPHYTE_MORTALITY, LDOM_N_SOURCE_SINK);
}

}  // namespace tv
