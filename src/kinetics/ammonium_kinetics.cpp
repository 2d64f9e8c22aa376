// Kinetic source and sink of ammonium, g/m^3/s. Algae and epiphyton take the
// ammonium share of their nitrogen uptake (growth times fixed nitrogen
// content times the ammonium preference) and return nitrogen by respiration;
// macrophytes take their water-column nitrogen as ammonium alone; decay of
// the organic-matter pools releases it at each pool's nitrogen ratio, CBOD
// nitrogen and sediment nitrogen as they decay; anoxic sediments release it in
// proportion to their oxygen demand; nitrification removes it.
#include "kinetics/ammonium_kinetics.h"

#include "common/model_arrays.h"
#include "common/named_views.h"
#include "common/option_flags.h"
#include "common/run_state.h"
#include "common/state_layout.h"
#include "kinetics/kinetics_work.h"

namespace tv {

void AMMONIUM_KINETICS() {
  const int iu = CURRENT_UPSTREAM_SEGMENT;
  const int id = CURRENT_DOWNSTREAM_SEGMENT;
  for (int i = iu; i <= id; ++i)
    for (int k = 1; k <= NLAYERS; ++k) {
      FLUX_NH4_ALGAL_GROWTH(k, i) = 0.0;
      FLUX_NH4_ALGAL_RESPIRATION(k, i) = 0.0;
      FLUX_NH4_EPIPHYTON_RESPIRATION(k, i) = 0.0;
      FLUX_NH4_EPIPHYTON_GROWTH(k, i) = 0.0;
      NH4_CBOD_SOURCE(k, i) = 0.0;
      FLUX_NH4_MACROPHYTE_GROWTH(k, i) = 0.0;
      FLUX_NH4_MACROPHYTE_RESPIRATION(k, i) = 0.0;
      NH4_ZOOPLANKTON_SOURCE(k, i) = 0.0;
    }

  for (int i = iu; i <= id; ++i) {
    const int kb = KBOT(i);
    for (int k = KT; k <= kb; ++k) {
      const double nh4 = NH4_CONCENTRATION(k, i);
      const double no3 = NO3_CONCENTRATION(k, i);

      // Release by the decay of CBOD nitrogen.
      for (int b = 1; b <= NCBODGROUPS; ++b)
        if (CBOD_GROUP_ON(b)) NH4_CBOD_SOURCE(k, i) += CBOD_DECAY_RATE(k, i, b) * CBOD_N_CONCENTRATION(k, i, b);

      // Algae and epiphyton: a group without a nitrogen limitation takes up
      // no nitrogen (its preference is then never needed), yet respires it.
      for (int j = 1; j <= NALGALGROUPS; ++j)
        if (ALGAL_GROUP_ON(j)) {
          if (ALGAL_N_HALF_SATURATION(j) > 0.0) {
            NH4_PREFERENCE = ammonium_preference(ALGAL_NH4_PREFERENCE_OPTION(j),
                                                 ALGAL_AMMONIUM_PREFERENCE_HALF_SATURATION(j), nh4, no3);
            FLUX_NH4_ALGAL_GROWTH(k, i) += CELL_ALGAL_GROWTH_RATE(k, i, j) * ALGAE_CONCENTRATION(k, i, j) *
                                           ALGAL_N_FRACTION(j) * NH4_PREFERENCE;
          }
          FLUX_NH4_ALGAL_RESPIRATION(k, i) +=
              CELL_ALGAL_RESPIRATION_RATE(k, i, j) * ALGAE_CONCENTRATION(k, i, j) * ALGAL_N_FRACTION(j);
        }
      for (int e = 1; e <= NEPIPHYTONGROUPS; ++e)
        if (EPIPHYTON_ON(JW, e)) {
          if (EPIPHYTON_N_HALF_SATURATION(e) > 0.0) {
            NH4_PREFERENCE = ammonium_preference(EPIPHYTON_NH4_PREFERENCE_OPTION(e),
                                                 EPIPHYTON_AMMONIUM_PREFERENCE_HALF_SATURATION(e), nh4, no3);
            FLUX_NH4_EPIPHYTON_GROWTH(k, i) += CELL_EPIPHYTON_GROWTH_RATE(k, i, e) * EPIPHYTON_PER_VOLUME(k, i, e) *
                                               EPIPHYTON_N_FRACTION(e) * NH4_PREFERENCE;
          }
          FLUX_NH4_EPIPHYTON_RESPIRATION(k, i) +=
              CELL_EPIPHYTON_RESPIRATION_RATE(k, i, e) * EPIPHYTON_PER_VOLUME(k, i, e) * EPIPHYTON_N_FRACTION(e);
        }

      // Net terms, decay and sediment release.
      FLUX_NH4_EPIPHYTON_NET(k, i) = FLUX_NH4_EPIPHYTON_RESPIRATION(k, i) - FLUX_NH4_EPIPHYTON_GROWTH(k, i);
      FLUX_NH4_ALGAL_NET(k, i) = FLUX_NH4_ALGAL_RESPIRATION(k, i) - FLUX_NH4_ALGAL_GROWTH(k, i);
      FLUX_NH4_DOM_DECAY(k, i) =
          FLUX_LDOM_DECAY(k, i) * LDOM_N_RATIO(k, i) + FLUX_RDOM_DECAY(k, i) * RDOM_N_RATIO(k, i);
      FLUX_NH4_POM_DECAY(k, i) =
          FLUX_LPOM_DECAY(k, i) * LPOM_N_RATIO(k, i) + FLUX_RPOM_DECAY(k, i) * RPOM_N_RATIO(k, i);
      FLUX_NH4_OM_DECAY(k, i) = FLUX_NH4_DOM_DECAY(k, i) + FLUX_NH4_POM_DECAY(k, i);
      FLUX_NH4_SEDIMENT_DECAY(k, i) = FLUX_SEDIMENT_N_DECAY(k, i);
      FLUX_NH4_SOD_RELEASE(k, i) = NH4_SOD_RELEASE_FRACTION(JW) * FLUX_SOD_DECAY(k, i) * ANOXIC_FACTOR(k, i);

      // Macrophytes rooted at or below the cell.
      const int j0 = k == KT ? KTI(i) : k;
      for (int m = 1; m <= NMACROPHYTEGROUPS; ++m)
        if (MACROPHYTE_GROUP_ON(JW, m))
          for (int jc = j0; jc <= kb; ++jc) {
            FLUX_NH4_MACROPHYTE_RESPIRATION(k, i) +=
                MACROPHYTE_RESPIRATION(k, i, m) * MACROPHYTE_COLUMN_MASS(jc, k, i, m) * MACROPHYTE_N_FRACTION(m);
            FLUX_NH4_MACROPHYTE_GROWTH(k, i) += MACROPHYTE_GROWTH(jc, k, i, m) * MACROPHYTE_COLUMN_MASS(jc, k, i, m) *
                                                MACROPHYTE_N_FRACTION(m) * (1.0 - MACROPHYTE_SEDIMENT_N_FRACTION(m));
          }
      FLUX_NH4_MACROPHYTE_RESPIRATION(k, i) =
          FLUX_NH4_MACROPHYTE_RESPIRATION(k, i) / (SEGMENT_LENGTH(i) * FULL_CELL_AREA(k, i));
      FLUX_NH4_MACROPHYTE_GROWTH(k, i) = FLUX_NH4_MACROPHYTE_GROWTH(k, i) / (SEGMENT_LENGTH(i) * FULL_CELL_AREA(k, i));

      // Zooplankton respiration, every group when zooplankton are on.
      if (ZOOPLANKTON_ON)
        for (int z = 1; z <= NZOOPLANKTONGROUPS; ++z)
          NH4_ZOOPLANKTON_SOURCE(k, i) +=
              ZOOPLANKTON_RESPIRATION(k, i, z) * ZOOPLANKTON_CONCENTRATION(k, i, z) * ZOOPLANKTON_N_FRACTION(z);

      NH4_SOURCE_SINK(k, i) = FLUX_NH4_ALGAL_NET(k, i) + FLUX_NH4_EPIPHYTON_NET(k, i) + FLUX_NH4_OM_DECAY(k, i) +
                              FLUX_NH4_SEDIMENT_DECAY(k, i) + FLUX_NH4_SOD_RELEASE(k, i) + NH4_CBOD_SOURCE(k, i) -
                              FLUX_NH4_NITRIFICATION(k, i) + FLUX_NH4_MACROPHYTE_RESPIRATION(k, i) -
                              FLUX_NH4_MACROPHYTE_GROWTH(k, i) + NH4_ZOOPLANKTON_SOURCE(k, i);
    }
  }
}

}  // namespace tv
