// Kinetic source and sink of particulate biogenic silica, g/m^3/s: the silica
// of dying algae, its dissolution back into dissolved silica, and settling at
// the waterbody's velocity (m/s), weighted by the oxic factor of the cell it
// leaves, from the cell above and out through the cell's floor.
#include "kinetics/biogenic_silica_kinetics.h"

#include "common/model_arrays.h"
#include "common/named_views.h"
#include "common/run_state.h"
#include "kinetics/settling_bound.h"

namespace tv {

void BIOGENIC_SILICA_KINETICS() {
  const int iu = CURRENT_UPSTREAM_SEGMENT;
  const int id = CURRENT_DOWNSTREAM_SEGMENT;

  // Clear the mortality sum in every layer of the branch's segments.
  for (int i = iu; i <= id; ++i)
    for (int k = 1; k <= NLAYERS; ++k) FLUX_PBSI_ALGAL_MORTALITY(k, i) = 0.0;

  const double dissolution = PBSI_DECAY_RATE(JW);
  const double settling = PBSI_SETTLING_RATE(JW);
  for (int i = iu; i <= id; ++i)
    for (int k = KT; k <= KBOT(i); ++k) {
      // The silica of the algae that die.
      for (int g = 1; g <= NALGALGROUPS; ++g)
        if (ALGAL_GROUP_ON(g))
          FLUX_PBSI_ALGAL_MORTALITY(k, i) += CELL_ALGAL_MORTALITY_RATE(k, i, g) * ALGAE_CONCENTRATION(k, i, g) *
                                             ALGAL_SI_FRACTION(g);

      // Dissolution, and settling through faces of the cell's own width.
      FLUX_PBSI_DECAY(k, i) = dissolution * PBSI_CONCENTRATION(k, i);
      FLUX_PBSI_NET_SETTLING(k, i) = net_settling(settling, PBSI_CONCENTRATION(k - 1, i) * OXIC_FACTOR(k - 1, i),
                                                  PBSI_CONCENTRATION(k, i) * OXIC_FACTOR(k, i), k, i);

      PBSI_SOURCE_SINK(k, i) =
          FLUX_PBSI_ALGAL_MORTALITY(k, i) - FLUX_PBSI_DECAY(k, i) + FLUX_PBSI_NET_SETTLING(k, i);
    }
}

}  // namespace tv
