// Kinetic source and sink of phosphate, g/m^3/s. Algae, epiphyton and
// macrophytes take it up in proportion to their growth and return it by
// respiration, each with its fixed phosphorus content; the decay of the
// organic-matter pools releases it at each pool's phosphorus ratio, the decay
// of CBOD phosphorus and of the sediment phosphorus as it stands; anoxic
// sediments release it in proportion to their oxygen demand; the part sorbed
// onto solids and iron settles in from the cell above and out through the
// cell's floor. Each process is kept in its kinetic-flux slot.
#include "kinetics/phosphate_kinetics.h"

#include "common/model_arrays.h"
#include "common/named_views.h"
#include "common/option_flags.h"
#include "common/run_state.h"
#include "common/state_layout.h"
#include "kinetics/kinetics_work.h"

namespace tv {

void PHOSPHATE_KINETICS() {
  const int iu = CURRENT_UPSTREAM_SEGMENT;
  const int id = CURRENT_DOWNSTREAM_SEGMENT;
  for (int i = iu; i <= id; ++i)
    for (int k = 1; k <= NLAYERS; ++k) {
      FLUX_PO4_ALGAL_RESPIRATION(k, i) = 0.0;
      FLUX_PO4_ALGAL_GROWTH(k, i) = 0.0;
      FLUX_PO4_EPIPHYTON_RESPIRATION(k, i) = 0.0;
      FLUX_PO4_EPIPHYTON_GROWTH(k, i) = 0.0;
      PO4_CBOD_SOURCE(k, i) = 0.0;
      FLUX_PO4_MACROPHYTE_RESPIRATION(k, i) = 0.0;
      FLUX_PO4_MACROPHYTE_GROWTH(k, i) = 0.0;
      PO4_ZOOPLANKTON_SOURCE(k, i) = 0.0;
    }

  for (int i = iu; i <= id; ++i) {
    const int kb = KBOT(i);
    for (int k = KT; k <= kb; ++k) {
      // Release by the decay of CBOD phosphorus.
      for (int b = 1; b <= NCBODGROUPS; ++b)
        if (CBOD_GROUP_ON(b)) PO4_CBOD_SOURCE(k, i) += CBOD_DECAY_RATE(k, i, b) * CBOD_P_CONCENTRATION(k, i, b);

      // Uptake and respiration of the algae and the epiphyton.
      for (int j = 1; j <= NALGALGROUPS; ++j)
        if (ALGAL_GROUP_ON(j)) {
          FLUX_PO4_ALGAL_GROWTH(k, i) += CELL_ALGAL_GROWTH_RATE(k, i, j) * ALGAE_CONCENTRATION(k, i, j) * ALGAL_P_FRACTION(j);
          FLUX_PO4_ALGAL_RESPIRATION(k, i) +=
              CELL_ALGAL_RESPIRATION_RATE(k, i, j) * ALGAE_CONCENTRATION(k, i, j) * ALGAL_P_FRACTION(j);
        }
      for (int e = 1; e <= NEPIPHYTONGROUPS; ++e)
        if (EPIPHYTON_ON(JW, e)) {
          FLUX_PO4_EPIPHYTON_GROWTH(k, i) +=
              CELL_EPIPHYTON_GROWTH_RATE(k, i, e) * EPIPHYTON_PER_VOLUME(k, i, e) * EPIPHYTON_P_FRACTION(e);
          FLUX_PO4_EPIPHYTON_RESPIRATION(k, i) +=
              CELL_EPIPHYTON_RESPIRATION_RATE(k, i, e) * EPIPHYTON_PER_VOLUME(k, i, e) * EPIPHYTON_P_FRACTION(e);
        }

      // Net terms, decay, sediment release and the settling of sorbed phosphate.
      FLUX_PO4_EPIPHYTON_NET(k, i) = FLUX_PO4_EPIPHYTON_RESPIRATION(k, i) - FLUX_PO4_EPIPHYTON_GROWTH(k, i);
      FLUX_PO4_ALGAL_NET(k, i) = FLUX_PO4_ALGAL_RESPIRATION(k, i) - FLUX_PO4_ALGAL_GROWTH(k, i);
      FLUX_PO4_POM_DECAY(k, i) =
          LPOM_P_RATIO(k, i) * FLUX_LPOM_DECAY(k, i) + RPOM_P_RATIO(k, i) * FLUX_RPOM_DECAY(k, i);
      FLUX_PO4_DOM_DECAY(k, i) =
          LDOM_P_RATIO(k, i) * FLUX_LDOM_DECAY(k, i) + RDOM_P_RATIO(k, i) * FLUX_RDOM_DECAY(k, i);
      FLUX_PO4_OM_DECAY(k, i) = FLUX_PO4_POM_DECAY(k, i) + FLUX_PO4_DOM_DECAY(k, i);
      FLUX_PO4_SEDIMENT_DECAY(k, i) = FLUX_SEDIMENT_P_DECAY(k, i);
      FLUX_PO4_SOD_RELEASE(k, i) = PO4_SOD_RELEASE_FRACTION(JW) * FLUX_SOD_DECAY(k, i) * ANOXIC_FACTOR(k, i);
      FLUX_PO4_NET_SETTLING(k, i) = FLUX_TISS_SETTLING_IN(k, i) * PO4_CONCENTRATION(k - 1, i) -
                                    FLUX_TISS_SETTLING_OUT(k, i) * PO4_CONCENTRATION(k, i);

      // Macrophytes rooted at or below the cell: uptake from the water (the
      // rest comes from the sediment), respiration wholly to the water.
      const int j0 = k == KT ? KTI(i) : k;
      for (int m = 1; m <= NMACROPHYTEGROUPS; ++m)
        if (MACROPHYTE_GROUP_ON(JW, m))
          for (int jc = j0; jc <= kb; ++jc) {
            FLUX_PO4_MACROPHYTE_GROWTH(k, i) += MACROPHYTE_GROWTH(jc, k, i, m) * MACROPHYTE_COLUMN_MASS(jc, k, i, m) *
                                                MACROPHYTE_P_FRACTION(m) * (1.0 - MACROPHYTE_SEDIMENT_P_FRACTION(m));
            FLUX_PO4_MACROPHYTE_RESPIRATION(k, i) +=
                MACROPHYTE_RESPIRATION(k, i, m) * MACROPHYTE_COLUMN_MASS(jc, k, i, m) * MACROPHYTE_P_FRACTION(m);
          }
      FLUX_PO4_MACROPHYTE_RESPIRATION(k, i) =
          FLUX_PO4_MACROPHYTE_RESPIRATION(k, i) / (SEGMENT_LENGTH(i) * FULL_CELL_AREA(k, i));
      FLUX_PO4_MACROPHYTE_GROWTH(k, i) = FLUX_PO4_MACROPHYTE_GROWTH(k, i) / (SEGMENT_LENGTH(i) * FULL_CELL_AREA(k, i));

      // Zooplankton respiration, every group when zooplankton are on.
      if (ZOOPLANKTON_ON)
        for (int z = 1; z <= NZOOPLANKTONGROUPS; ++z)
          PO4_ZOOPLANKTON_SOURCE(k, i) +=
              ZOOPLANKTON_RESPIRATION(k, i, z) * ZOOPLANKTON_CONCENTRATION(k, i, z) * ZOOPLANKTON_P_FRACTION(z);

      PO4_SOURCE_SINK(k, i) = FLUX_PO4_ALGAL_NET(k, i) + FLUX_PO4_EPIPHYTON_NET(k, i) + FLUX_PO4_OM_DECAY(k, i) +
                              FLUX_PO4_SEDIMENT_DECAY(k, i) + FLUX_PO4_SOD_RELEASE(k, i) + FLUX_PO4_NET_SETTLING(k, i) +
                              PO4_CBOD_SOURCE(k, i) + FLUX_PO4_MACROPHYTE_RESPIRATION(k, i) -
                              FLUX_PO4_MACROPHYTE_GROWTH(k, i) + PO4_ZOOPLANKTON_SOURCE(k, i);
    }
  }
}

}  // namespace tv
