// Kinetic source and sink of iron, g/m^3/s: the oxidised, particulate iron
// settles at the waterbody's velocity (m/s), weighted by the oxic factor of
// the cell it leaves, from the cell above and out through the cell's floor;
// under anoxia the sediments release iron in proportion to the sediment oxygen
// demand of the cell.
#include "kinetics/iron_kinetics.h"

#include "common/model_arrays.h"
#include "common/named_views.h"
#include "common/run_state.h"
#include "kinetics/settling_bound.h"

namespace tv {

void IRON_KINETICS() {
  const double settling = FE_SETTLING_RATE(JW);
  const double release = FE_SOD_RELEASE_FRACTION(JW);
  for (int i = CURRENT_UPSTREAM_SEGMENT; i <= CURRENT_DOWNSTREAM_SEGMENT; ++i)
    for (int k = KT; k <= KBOT(i); ++k) {
      FLUX_FE_NET_SETTLING(k, i) = net_settling(settling, FE_CONCENTRATION(k - 1, i) * OXIC_FACTOR(k - 1, i),
                                                FE_CONCENTRATION(k, i) * OXIC_FACTOR(k, i), k, i);
      FLUX_FE_SEDIMENT_RELEASE(k, i) = release * FLUX_SOD_DECAY(k, i) * ANOXIC_FACTOR(k, i);
      FE_SOURCE_SINK(k, i) = FLUX_FE_SEDIMENT_RELEASE(k, i) + FLUX_FE_NET_SETTLING(k, i);
    }
}

}  // namespace tv
