// The derived quantities of every active cell, for the outputs only (g/m^3
// unless stated): dissolved, particulate and total organic carbon, nitrogen
// and phosphorus, total Kjeldahl and total nitrogen, total phosphorus, the net
// algal production per unit area of the layer (g/m^2/day), chlorophyll a, the
// sum of the algae, dissolved oxygen as a percentage of saturation, total
// suspended solids and the oxygen equivalent of the organic matter, the
// zooplankton and CBOD. The organic pools count their phosphorus and
// nitrogen by the cell's ratios of the last kinetic-rate update; the
// organisms by their groups' fixed contents. The phosphate state variable
// holds the sorbed phosphate too, so total phosphorus adds it once, as it stands.
#include "kinetics/derived_constituents.h"

#include "common/model_arrays.h"
#include "common/named_views.h"
#include "common/option_flags.h"
#include "common/run_state.h"
#include "common/state_layout.h"
#include "kinetics/kinetics_work.h"
#include "numerics/do_saturation.h"

namespace tv {

void DERIVED_CONSTITUENTS() {
  // 1. The sums start from 0 in every cell of the grid, so that a cell
  // outside the active range holds 0 in them.
  for (int i = 1; i <= NSEGMENTS; ++i)
    for (int k = 1; k <= NLAYERS; ++k) {
      ALGAL_NET_PRODUCTION(k, i) = 0.0;
      CHLOROPHYLL_A(k, i) = 0.0;
      TOTAL_ALGAE(k, i) = 0.0;
      TOTAL_SUSPENDED_SOLIDS(k, i) = 0.0;
      ORGANIC_OXYGEN_DEMAND(k, i) = 0.0;
    }

  // 2. Every active cell of every branch of every waterbody.
  for (JW = 1; JW <= NWATERBODIES; ++JW) {
    KT = WATERBODY_SURFACE_LAYER(JW);
    const double ocf = ORGANIC_C_FRACTION(JW);
    const double omo = ORGANIC_MATTER_OXYGEN_RATIO(JW);
    for (BRANCH_INDEX = FIRST_BRANCH(JW); BRANCH_INDEX <= LAST_BRANCH(JW); ++BRANCH_INDEX)
      for (I = CUS(BRANCH_INDEX); I <= BRANCH_DOWN_SEGMENT(BRANCH_INDEX); ++I) {
        const int i = I;
        const int kb = KBOT(i);

        // 2.1 Net algal production of each layer, per unit area and day.
        for (int k = KT; k <= kb; ++k)
          for (int g = 1; g <= NALGALGROUPS; ++g)
            if (ALGAL_GROUP_ON(g))
              ALGAL_NET_PRODUCTION(k, i) += (CELL_ALGAL_GROWTH_RATE(k, i, g) - CELL_ALGAL_RESPIRATION_RATE(k, i, g)) *
                                            ALGAE_CONCENTRATION(k, i, g) * H2(k, i) * 86400.0;

        // 2.2 The totals of each cell.
        for (int k = KT; k <= kb; ++k) {
          const double ldom = LDOM_CONCENTRATION(k, i), rdom = RDOM_CONCENTRATION(k, i);
          const double lpom = LPOM_CONCENTRATION(k, i), rpom = RPOM_CONCENTRATION(k, i);
          double cbod_c = 0.0, cbod_n = 0.0, cbod_p = 0.0, cbod = 0.0;
          double algal_p = 0.0, algal_n = 0.0, zoo_p = 0.0, zoo_n = 0.0;

          // Algae.
          for (int g = 1; g <= NALGALGROUPS; ++g)
            if (ALGAL_GROUP_ON(g)) TOTAL_ALGAE(k, i) += ALGAE_CONCENTRATION(k, i, g);

          // CBOD: its carbon, nitrogen, phosphorus and oxygen demand.
          for (int b = 1; b <= NCBODGROUPS; ++b)
            if (CBOD_GROUP_ON(b)) {
              cbod_c = cbod_c + CBOD_CONCENTRATION(k, i, b) * CBOD_CARBON_RATIO(b);
              cbod_n = cbod_n + CBOD_N_CONCENTRATION(k, i, b);
              cbod_p = cbod_p + CBOD_P_CONCENTRATION(k, i, b);
              cbod = cbod + CBOD_CONCENTRATION(k, i, b);
            }

          // Organic matter, dissolved and particulate.
          DISSOLVED_ORGANIC_MATTER(k, i) = ldom + rdom;
          PARTICULATE_ORGANIC_MATTER(k, i) = lpom + rpom;

          // Organic carbon; the particulate part holds the organisms.
          DISSOLVED_ORGANIC_CARBON(k, i) = (ldom + rdom) * ocf + cbod_c;
          PARTICULATE_ORGANIC_CARBON(k, i) = (lpom + rpom) * ocf;
          for (int g = 1; g <= NALGALGROUPS; ++g)
            if (ALGAL_GROUP_ON(g)) {
              const double a = ALGAE_CONCENTRATION(k, i, g);
              PARTICULATE_ORGANIC_CARBON(k, i) += a * ALGAL_C_FRACTION(g);
              algal_p = algal_p + a * ALGAL_P_FRACTION(g);
              algal_n = algal_n + a * ALGAL_N_FRACTION(g);
            }
          if (ZOOPLANKTON_ON)
            for (int z = 1; z <= NZOOPLANKTONGROUPS; ++z) {
              if (!ZOOPLANKTON_GROUP_ON(z)) continue;
              const double zc = ZOOPLANKTON_CONCENTRATION(k, i, z);
              PARTICULATE_ORGANIC_CARBON(k, i) += zc * ZOOPLANKTON_C_FRACTION(z);
              zoo_p = zoo_p + zc * ZOOPLANKTON_P_FRACTION(z);
              zoo_n = zoo_n + zc * ZOOPLANKTON_N_FRACTION(z);
              ORGANIC_OXYGEN_DEMAND(k, i) += omo * zc;
            }
          TOTAL_ORGANIC_CARBON(k, i) = DISSOLVED_ORGANIC_CARBON(k, i) + PARTICULATE_ORGANIC_CARBON(k, i);

          // Organic phosphorus and nitrogen at the pools' ratios in the cell.
          DISSOLVED_ORGANIC_PHOSPHORUS(k, i) = ldom * LDOM_P_RATIO(k, i) + rdom * RDOM_P_RATIO(k, i) + cbod_p;
          DISSOLVED_ORGANIC_NITROGEN(k, i) = ldom * LDOM_N_RATIO(k, i) + rdom * RDOM_N_RATIO(k, i) + cbod_n;
          PARTICULATE_ORGANIC_PHOSPHORUS(k, i) =
              lpom * LPOM_P_RATIO(k, i) + rpom * RPOM_P_RATIO(k, i) + algal_p + zoo_p;
          PARTICULATE_ORGANIC_NITROGEN(k, i) = lpom * LPOM_N_RATIO(k, i) + rpom * RPOM_N_RATIO(k, i) + algal_n + zoo_n;
          TOTAL_ORGANIC_PHOSPHORUS(k, i) = DISSOLVED_ORGANIC_PHOSPHORUS(k, i) + PARTICULATE_ORGANIC_PHOSPHORUS(k, i);
          TOTAL_ORGANIC_NITROGEN(k, i) = DISSOLVED_ORGANIC_NITROGEN(k, i) + PARTICULATE_ORGANIC_NITROGEN(k, i);
          TOTAL_KJELDAHL_NITROGEN(k, i) = TOTAL_ORGANIC_NITROGEN(k, i) + NH4_CONCENTRATION(k, i);

          // Oxygen equivalent of the organic matter, the algae and the CBOD.
          ORGANIC_OXYGEN_DEMAND(k, i) =
              ORGANIC_OXYGEN_DEMAND(k, i) + omo * (ldom + rdom + lpom + rpom + TOTAL_ALGAE(k, i)) + cbod;

          // Total phosphorus and nitrogen.
          TOTAL_PHOSPHORUS(k, i) = TOTAL_ORGANIC_PHOSPHORUS(k, i) + PO4_CONCENTRATION(k, i);
          TOTAL_NITROGEN(k, i) = TOTAL_ORGANIC_NITROGEN(k, i) + NH4_CONCENTRATION(k, i) + NO3_CONCENTRATION(k, i);

          // Oxygen as a percentage of saturation at the cell's temperature.
          DO_PERCENT_SATURATION(k, i) = DO_CONCENTRATION(k, i) /
                                        DO_SATURATION(T1(k, i), DISSOLVED_SOLIDS_CONCENTRATION(k, i),
                                                      PRESSURE_RATIO(i), SALT(JW)) *
                                        100.0;

          // Chlorophyll a and the suspended solids.
          for (int g = 1; g <= NALGALGROUPS; ++g)
            if (ALGAL_GROUP_ON(g)) {
              CHLOROPHYLL_A(k, i) += ALGAE_CONCENTRATION(k, i, g) / ALGAL_CHLA_RATIO(g);
              TOTAL_SUSPENDED_SOLIDS(k, i) += ALGAE_CONCENTRATION(k, i, g);
            }
          TOTAL_SUSPENDED_SOLIDS(k, i) = TOTAL_SUSPENDED_SOLIDS(k, i) + TISS(k, i) + lpom + rpom;
        }
      }
  }
}

}  // namespace tv
