// Kinetic source and sink of the phosphorus of refractory dissolved organic matter, g/m^3/s:
// the phosphorus that the labile pool passes on at its ratio, less decay at
// the pool's own.
#include "kinetics/refractory_dom_p_kinetics.h"

#include "kinetics/organic_nutrient_pools.h"

namespace tv {

void REFRACTORY_DOM_P_KINETICS() {
  organic::refractory_dom(organic::phosphorus(), RDOM_P_SOURCE_SINK);
}

}  // namespace tv
