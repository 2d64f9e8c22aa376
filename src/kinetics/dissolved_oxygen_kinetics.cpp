// Kinetic source and sink of dissolved oxygen, g/m^3/s: oxygen produced by
// the growth of algae, epiphyton and macrophytes, used by their respiration,
// by the decay of organic matter and CBOD, by nitrification, sediment decay,
// the sediment oxygen demand of oxic cells and zooplankton respiration, and
// exchanged with the air through the surface cell of every ice-free segment
// at the segment's transfer velocity (m/s) times the saturation deficit over
// the surface cell's thickness.
#include "kinetics/dissolved_oxygen_kinetics.h"

#include "common/model_arrays.h"
#include "common/named_views.h"
#include "common/option_flags.h"
#include "common/run_state.h"
#include "common/state_layout.h"
#include "kinetics/reaeration_coefficient.h"
#include "numerics/do_saturation.h"

namespace tv {

void DISSOLVED_OXYGEN_KINETICS() {
  const int iu = CURRENT_UPSTREAM_SEGMENT;
  const int id = CURRENT_DOWNSTREAM_SEGMENT;

  // Clear the sums over groups in every layer of the branch's segments.
  for (int i = iu; i <= id; ++i)
    for (int k = 1; k <= NLAYERS; ++k) {
      FLUX_DO_ALGAL_PRODUCTION(k, i) = 0.0;
      FLUX_DO_ALGAL_RESPIRATION(k, i) = 0.0;
      FLUX_DO_EPIPHYTON_PRODUCTION(k, i) = 0.0;
      FLUX_DO_EPIPHYTON_RESPIRATION(k, i) = 0.0;
      FLUX_DO_CBOD_UPTAKE(k, i) = 0.0;
      FLUX_DO_MACROPHYTE_PRODUCTION(k, i) = 0.0;
      FLUX_DO_MACROPHYTE_RESPIRATION(k, i) = 0.0;
      DO_ZOOPLANKTON_SINK(k, i) = 0.0;
    }

  const double om_ratio = ORGANIC_MATTER_OXYGEN_RATIO(JW);
  const double nitrification_ratio = NITRIFICATION_OXYGEN_RATIO(JW);
  for (int i = iu; i <= id; ++i) {
    DO_SOURCE_SINK(KT, i) = 0.0;
    const int kb = KBOT(i);
    for (int k = KT; k <= kb; ++k) {
      // Oxygen demand of the CBOD groups.
      for (int g = 1; g <= NCBODGROUPS; ++g)
        if (CBOD_GROUP_ON(g))
          FLUX_DO_CBOD_UPTAKE(k, i) += CBOD_OXYGEN_RATIO(g) * CBOD_DECAY_RATE(k, i, g) * CBOD_CONCENTRATION(k, i, g);

      // Production and respiration of the algae and the epiphyton.
      for (int g = 1; g <= NALGALGROUPS; ++g)
        if (ALGAL_GROUP_ON(g)) {
          FLUX_DO_ALGAL_PRODUCTION(k, i) +=
              CELL_ALGAL_GROWTH_RATE(k, i, g) * ALGAE_CONCENTRATION(k, i, g) * ALGAL_GROWTH_OXYGEN_RATIO(g);
          FLUX_DO_ALGAL_RESPIRATION(k, i) +=
              CELL_ALGAL_RESPIRATION_RATE(k, i, g) * ALGAE_CONCENTRATION(k, i, g) * ALGAL_RESPIRATION_OXYGEN_RATIO(g);
        }
      for (int g = 1; g <= NEPIPHYTONGROUPS; ++g)
        if (EPIPHYTON_ON(JW, g)) {
          FLUX_DO_EPIPHYTON_PRODUCTION(k, i) +=
              CELL_EPIPHYTON_GROWTH_RATE(k, i, g) * EPIPHYTON_PER_VOLUME(k, i, g) * EPIPHYTON_GROWTH_OXYGEN_RATIO(g);
          FLUX_DO_EPIPHYTON_RESPIRATION(k, i) += CELL_EPIPHYTON_RESPIRATION_RATE(k, i, g) *
                                                 EPIPHYTON_PER_VOLUME(k, i, g) *
                                                 EPIPHYTON_RESPIRATION_OXYGEN_RATIO(g);
        }

      // Macrophytes: every column whose plants reach the cell, from the
      // water-surface layer down in the surface cell; mass per second over
      // the full cell volume.
      const int j0 = k == KT ? KTI(i) : k;
      for (int g = 1; g <= NMACROPHYTEGROUPS; ++g)
        if (MACROPHYTE_GROUP_ON(JW, g))
          for (int j = j0; j <= kb; ++j) {
            FLUX_DO_MACROPHYTE_PRODUCTION(k, i) +=
                MACROPHYTE_GROWTH(j, k, i, g) * MACROPHYTE_COLUMN_MASS(j, k, i, g) * MACROPHYTE_O2_GROWTH(g);
            FLUX_DO_MACROPHYTE_RESPIRATION(k, i) +=
                MACROPHYTE_RESPIRATION(k, i, g) * MACROPHYTE_COLUMN_MASS(j, k, i, g) * MACROPHYTE_O2_RESPIRATION(g);
          }
      FLUX_DO_MACROPHYTE_PRODUCTION(k, i) =
          FLUX_DO_MACROPHYTE_PRODUCTION(k, i) / (SEGMENT_LENGTH(i) * FULL_CELL_AREA(k, i));
      FLUX_DO_MACROPHYTE_RESPIRATION(k, i) =
          FLUX_DO_MACROPHYTE_RESPIRATION(k, i) / (SEGMENT_LENGTH(i) * FULL_CELL_AREA(k, i));

      // Decay of organic matter, nitrification, sediment decay and the
      // sediment oxygen demand, which only an oxic cell pays.
      FLUX_DO_POM_DECAY(k, i) = (FLUX_LPOM_DECAY(k, i) + FLUX_RPOM_DECAY(k, i)) * om_ratio;
      FLUX_DO_DOM_DECAY(k, i) = (FLUX_LDOM_DECAY(k, i) + FLUX_RDOM_DECAY(k, i)) * om_ratio;
      const double om = FLUX_DO_OM_DECAY(k, i) =
          FLUX_DO_POM_DECAY(k, i) + FLUX_DO_DOM_DECAY(k, i) + FLUX_DO_CBOD_UPTAKE(k, i);
      const double ni = FLUX_DO_NITRIFICATION(k, i) = FLUX_NH4_NITRIFICATION(k, i) * nitrification_ratio;
      const double se = FLUX_DO_SEDIMENT_UPTAKE(k, i) = FLUX_SEDIMENT_DECAY(k, i) * om_ratio;
      const double so = FLUX_DO_SOD_UPTAKE(k, i) = FLUX_SOD_DECAY(k, i) * OXIC_SWITCH(k, i);

      // Zooplankton respiration, every group when zooplankton are on.
      if (ZOOPLANKTON_ON)
        for (int z = 1; z <= NZOOPLANKTONGROUPS; ++z)
          DO_ZOOPLANKTON_SINK(k, i) +=
              ZOOPLANKTON_RESPIRATION(k, i, z) * ZOOPLANKTON_CONCENTRATION(k, i, z) * ZOOPLANKTON_O2_RESPIRATION(z);

      DO_SOURCE_SINK(k, i) = FLUX_DO_ALGAL_PRODUCTION(k, i) + FLUX_DO_EPIPHYTON_PRODUCTION(k, i) -
                             FLUX_DO_ALGAL_RESPIRATION(k, i) - FLUX_DO_EPIPHYTON_RESPIRATION(k, i) - om - ni - so - se +
                             FLUX_DO_MACROPHYTE_PRODUCTION(k, i) - FLUX_DO_MACROPHYTE_RESPIRATION(k, i) -
                             DO_ZOOPLANKTON_SINK(k, i);
    }

    // Exchange with the air through the surface of an ice-free segment; an
    // ice cover keeps the segment's last transfer velocity. A segment without
    // an active cell has no surface cell to exchange through.
    if (!ICE_COVERED(i) && KT <= kb) {
      const double cs =
          DO_SATURATION(T1(KT, i), DISSOLVED_SOLIDS_CONCENTRATION(KT, i), PRESSURE_RATIO(i), SALT(JW));
      I = i;
      REAERATION_COEFFICIENT();
      const double ra = FLUX_DO_REAERATION(KT, i) =
          (cs - DO_CONCENTRATION(KT, i)) * SEGMENT_REAERATION_COEFFICIENT(i) * CELL_WIDTH(KT, i) / CELL_AREA(KT, i);
      DO_SOURCE_SINK(KT, i) += ra;
    } else {
      FLUX_DO_REAERATION(KT, i) = 0.0;
    }
  }
}

}  // namespace tv
