// Kinetic source and sink of dissolved silica, g/m^3/s: taken up by growing
// algae and epiphyton, released by the dissolution of particulate biogenic
// silica, by sediment decay and, under anoxia, with the sediment oxygen
// demand; the part sorbed onto particles settles with the sorbed phosphate's
// coefficients (1/s), scaled by the waterbody's partition coefficient.
#include "kinetics/dissolved_silica_kinetics.h"

#include "common/model_arrays.h"
#include "common/named_views.h"
#include "common/run_state.h"

namespace tv {

void DISSOLVED_SILICA_KINETICS() {
  const int iu = CURRENT_UPSTREAM_SEGMENT;
  const int id = CURRENT_DOWNSTREAM_SEGMENT;

  // Clear the uptake sums in every layer of the branch's segments.
  for (int i = iu; i <= id; ++i)
    for (int k = 1; k <= NLAYERS; ++k) {
      FLUX_DSI_ALGAL_GROWTH(k, i) = 0.0;
      FLUX_DSI_EPIPHYTON_GROWTH(k, i) = 0.0;
    }

  const double dissolution = PBSI_DECAY_RATE(JW);
  const double organic_si = ORGANIC_SI_FRACTION(JW);
  const double sod_si = DSI_SOD_RELEASE_FRACTION(JW);
  const double partition = DSI_PARTITION_COEFFICIENT(JW);
  for (int i = iu; i <= id; ++i)
    for (int k = KT; k <= KBOT(i); ++k) {
      // Uptake by the growth of algae and epiphyton.
      for (int g = 1; g <= NALGALGROUPS; ++g)
        if (ALGAL_GROUP_ON(g))
          FLUX_DSI_ALGAL_GROWTH(k, i) += CELL_ALGAL_GROWTH_RATE(k, i, g) * ALGAE_CONCENTRATION(k, i, g) *
                                         ALGAL_SI_FRACTION(g);
      for (int e = 1; e <= NEPIPHYTONGROUPS; ++e)
        if (EPIPHYTON_ON(JW, e))
          FLUX_DSI_EPIPHYTON_GROWTH(k, i) += CELL_EPIPHYTON_GROWTH_RATE(k, i, e) * EPIPHYTON_PER_VOLUME(k, i, e) *
                                             EPIPHYTON_SI_FRACTION(e);

      // Dissolution, sediment decay and release, and settling of the sorbed
      // part from the cell above and out of the cell.
      FLUX_DSI_PBSI_DECAY(k, i) = dissolution * PBSI_CONCENTRATION(k, i);
      FLUX_DSI_SEDIMENT_DECAY(k, i) = FLUX_SEDIMENT_DECAY(k, i) * organic_si;
      FLUX_DSI_SOD_RELEASE(k, i) = sod_si * FLUX_SOD_DECAY(k, i) * ANOXIC_FACTOR(k, i);
      FLUX_DSI_NET_SETTLING(k, i) = (FLUX_TISS_SETTLING_IN(k, i) * DSI_CONCENTRATION(k - 1, i) -
                                     FLUX_TISS_SETTLING_OUT(k, i) * DSI_CONCENTRATION(k, i)) *
                                    partition;

      DSI_SOURCE_SINK(k, i) = FLUX_DSI_PBSI_DECAY(k, i) + FLUX_DSI_SEDIMENT_DECAY(k, i) +
                              FLUX_DSI_SOD_RELEASE(k, i) + FLUX_DSI_NET_SETTLING(k, i) -
                              FLUX_DSI_ALGAL_GROWTH(k, i) - FLUX_DSI_EPIPHYTON_GROWTH(k, i);
    }
}

}  // namespace tv
