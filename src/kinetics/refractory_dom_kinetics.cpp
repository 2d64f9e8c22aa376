// Kinetic source and sink of refractory dissolved organic matter, g/m^3/s:
// what the labile pool passes on, less its own decay.
#include "kinetics/refractory_dom_kinetics.h"

#include "common/named_views.h"
#include "kinetics/organic_matter_terms.h"

namespace tv {

void REFRACTORY_DOM_KINETICS() {
  organic::each_cell(
      [](int k, int i) { RDOM_SOURCE_SINK(k, i) = FLUX_LDOM_DECAY_TO_RDOM(k, i) - FLUX_RDOM_DECAY(k, i); });
}

}  // namespace tv
