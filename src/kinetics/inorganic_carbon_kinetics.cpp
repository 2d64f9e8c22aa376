// Kinetic source and sink of total inorganic carbon, g C/m^3/s: carbon
// released by the respiration and taken up by the growth of algae, epiphyton
// and macrophytes (respiration minus growth, kept in their flux slots),
// released by zooplankton respiration, by the decay of organic matter, CBOD and
// sediment carbon and with the sediment oxygen demand of oxic cells, and
// exchanged as carbon dioxide with the air through the surface cell of every
// ice-free segment at 0.923 times the oxygen transfer velocity (m/s) times the
// saturation deficit over the surface cell's thickness.
#include "kinetics/inorganic_carbon_kinetics.h"

#include <cmath>

#include "common/model_arrays.h"
#include "common/named_views.h"
#include "common/option_flags.h"
#include "common/run_state.h"
#include "common/state_layout.h"
#include "kinetics/kinetics_work.h"
#include "kinetics/reaeration_coefficient.h"

namespace tv {

void INORGANIC_CARBON_KINETICS() {
  const int iu = CURRENT_UPSTREAM_SEGMENT;
  const int id = CURRENT_DOWNSTREAM_SEGMENT;

  // Clear the sums over groups in every layer of the branch's segments.
  for (int i = iu; i <= id; ++i)
    for (int k = 1; k <= NLAYERS; ++k) {
      FLUX_TIC_ALGAL_UPTAKE(k, i) = 0.0;
      FLUX_TIC_EPIPHYTON_UPTAKE(k, i) = 0.0;
      TIC_CBOD_SOURCE(k, i) = 0.0;
      FLUX_TIC_MACROPHYTE_GROWTH_RESPIRATION(k, i) = 0.0;
      TIC_ZOOPLANKTON_SOURCE(k, i) = 0.0;
    }

  const double om_carbon = ORGANIC_C_FRACTION(JW);
  const double sod_carbon = CO2_SOD_RELEASE_FRACTION(JW);
  for (int i = iu; i <= id; ++i) {
    const int kb = KBOT(i);
    for (int k = KT; k <= kb; ++k) {
      // Carbon of the decayed CBOD.
      for (int g = 1; g <= NCBODGROUPS; ++g)
        if (CBOD_GROUP_ON(g))
          TIC_CBOD_SOURCE(k, i) += CBOD_DECAY_RATE(k, i, g) * CBOD_CONCENTRATION(k, i, g) * CBOD_CARBON_RATIO(g);

      // Respiration minus growth of the algae and the epiphyton, as carbon.
      for (int g = 1; g <= NALGALGROUPS; ++g)
        if (ALGAL_GROUP_ON(g))
          FLUX_TIC_ALGAL_UPTAKE(k, i) += ALGAL_C_FRACTION(g) *
                                         (CELL_ALGAL_RESPIRATION_RATE(k, i, g) - CELL_ALGAL_GROWTH_RATE(k, i, g)) *
                                         ALGAE_CONCENTRATION(k, i, g);
      for (int g = 1; g <= NEPIPHYTONGROUPS; ++g)
        if (EPIPHYTON_ON(JW, g))
          FLUX_TIC_EPIPHYTON_UPTAKE(k, i) +=
              EPIPHYTON_C_FRACTION(g) *
              (CELL_EPIPHYTON_RESPIRATION_RATE(k, i, g) - CELL_EPIPHYTON_GROWTH_RATE(k, i, g)) *
              EPIPHYTON_PER_VOLUME(k, i, g);

      // Macrophytes: every column whose plants reach the cell, from the
      // water-surface layer down in the surface cell; mass per second over
      // the full cell volume. A cell without plant carbon skips the division,
      // which a cell without full-layer area could not make.
      const int j0 = k == KT ? KTI(i) : k;
      double& mc = FLUX_TIC_MACROPHYTE_GROWTH_RESPIRATION(k, i);
      for (int g = 1; g <= NMACROPHYTEGROUPS; ++g)
        if (MACROPHYTE_GROUP_ON(JW, g))
          for (int j = j0; j <= kb; ++j)
            mc += (MACROPHYTE_RESPIRATION(k, i, g) - MACROPHYTE_GROWTH(j, k, i, g)) *
                  MACROPHYTE_COLUMN_MASS(j, k, i, g) * MACROPHYTE_C_FRACTION(g);
      if (mc != 0.0) mc = mc / (SEGMENT_LENGTH(i) * FULL_CELL_AREA(k, i));

      // Zooplankton respiration, every group when zooplankton are on.
      if (ZOOPLANKTON_ON)
        for (int z = 1; z <= NZOOPLANKTONGROUPS; ++z)
          TIC_ZOOPLANKTON_SOURCE(k, i) +=
              ZOOPLANKTON_RESPIRATION(k, i, z) * ZOOPLANKTON_CONCENTRATION(k, i, z) * ZOOPLANKTON_C_FRACTION(z);

      TIC_SOURCE_SINK(k, i) = FLUX_TIC_ALGAL_UPTAKE(k, i) + FLUX_TIC_EPIPHYTON_UPTAKE(k, i) +
                              FLUX_SEDIMENT_C_DECAY(k, i) +
                              om_carbon * (FLUX_LPOM_DECAY(k, i) + FLUX_RPOM_DECAY(k, i) + FLUX_LDOM_DECAY(k, i) +
                                           FLUX_RDOM_DECAY(k, i)) +
                              sod_carbon * FLUX_SOD_DECAY(k, i) * OXIC_SWITCH(k, i) + TIC_CBOD_SOURCE(k, i) + mc +
                              TIC_ZOOPLANKTON_SOURCE(k, i);
    }

    // Exchange of carbon dioxide with the air through the surface of an
    // ice-free segment that has a surface cell. The oxygen kinetics leave the
    // current transfer velocity when they run; without them it is computed
    // here in every pass, so that it follows the wind, flow and temperature.
    if (!ICE_COVERED(i) && KT <= kb) {
      if (!DO_ON || SEGMENT_REAERATION_COEFFICIENT(i) == 0.0) {
        I = i;
        REAERATION_COEFFICIENT();
      }
      const double kc = 0.923 * SEGMENT_REAERATION_COEFFICIENT(i);
      // The pressure ratio scales the temperature inside the exponent.
      const double csat = 0.286 * std::exp(-0.0314 * T2(KT, i) * PRESSURE_RATIO(i));
      TIC_SOURCE_SINK(KT, i) += kc * (csat - CO2(KT, i)) * CELL_WIDTH(KT, i) / CELL_AREA(KT, i);
    }
  }
}

}  // namespace tv
