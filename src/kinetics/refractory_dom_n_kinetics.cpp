// Kinetic source and sink of the nitrogen of refractory dissolved organic matter, g/m^3/s:
// the nitrogen that the labile pool passes on at its ratio, less decay at
// the pool's own.
#include "kinetics/refractory_dom_n_kinetics.h"

#include "kinetics/organic_nutrient_pools.h"

namespace tv {

void REFRACTORY_DOM_N_KINETICS() {
  organic::refractory_dom(organic::nitrogen(), RDOM_N_SOURCE_SINK);
}

}  // namespace tv
