// Kinetic rates of one branch: per active cell, the oxygen factors (dimensionless),
// the decay rates of sediment, nitrogen, organic matter and CBOD (1/s, or
// g/m^3/s in the kinetic-flux slots), the sediment oxygen demand spread over
// the channel bottom beside each cell (g/m^3/s), the phosphate sorbed onto
// solids and iron and its settling coefficients (1/s), the P and N content of
// the organic pools, and the light-extinction coefficient of the cell and of
// each macrophyte column in it (1/m), and the food (g/m^3), ingestion,
// respiration and mortality (1/s) and grazing (g/m^3/s) of every zooplankton
// group; then, segment by segment, the algal and macrophyte passes. The
// segments are shared among a team when the branch is large enough.
#include <algorithm>
#include <cmath>

#include "common/kinetic_options.h"
#include "common/model_arrays.h"
#include "common/named_views.h"
#include "common/option_flags.h"
#include "common/parallel_loop.h"
#include "common/run_state.h"
#include "common/state_layout.h"
#include "kinetics/algal_pass.h"
#include "kinetics/kinetics.h"
#include "kinetics/kinetics_work.h"
#include "kinetics/macrophyte_pass.h"
#include "kinetics/settling_bound.h"
#include "transport/transport.h"

namespace tv {

namespace {

// The first macrophyte column of a segment: the column rooted in the layer
// that holds the surface stands only when the water is deep enough above its floor.
int first_column(int i) { return MACROPHYTE_COLUMN_AT_SURFACE(i) ? KTI(i) : KTI(i) + 1; }

// The light-extinction coefficients of cell (k, i) of waterbody jw.
void light_extinction(int jw, int k, int i) {
  const int kb = KBOT(i);
  const int c0 = first_column(i);
  // The file's value stands for the whole water, plants included: the columns
  // take it too, or the plants would see the water of the last computed pass.
  if (EXTINCTION_FROM_FILE(jw)) {
    EXT(k, i) = WATER_EXTINCTION(jw);
    for (int l = c0; l <= kb; ++l) COLUMN_LIGHT_EXTINCTION(l, k, i) = WATER_EXTINCTION(jw);
    return;
  }

  // Algae, solids, macrophytes of the whole cell, zooplankton.
  double a = 0.0;
  for (int g = 1; g <= NALGALGROUPS; ++g)
    if (ALGAL_GROUP_ON(g)) a = a + ALGAL_EXTINCTION(g) * ALGAE_CONCENTRATION(k, i, g);
  double s = 0.0;
  for (int j = 1; j <= NSUSPENDED_SOLIDS; ++j) s = s + SOLIDS_EXTINCTION(jw) * SUSPENDED_SOLIDS_CONCENTRATION(k, i, j);
  double m = 0.0;
  for (int g = 1; g <= NMACROPHYTEGROUPS; ++g)
    if (MACROPHYTE_GROUP_ON(jw, g))
      for (int l = KTI(i); l <= kb; ++l) m = m + MACROPHYTE_EXTINCTION(g) * MACROPHYTE_COLUMN_MASS(l, k, i, g);
  m = m / (CELL_AREA(k, i) * SEGMENT_LENGTH(i));
  double z = 0.0;
  if (ZOOPLANKTON_ON)
    for (int g = 1; g <= NZOOPLANKTONGROUPS; ++g)
      if (ZOOPLANKTON_GROUP_ON(g)) z = z + ZOOPLANKTON_CONCENTRATION(k, i, g) * ZOOPLANKTON_EXTINCTION(g);

  // Water, solids and particulate organic matter.
  const double b =
      WATER_EXTINCTION(jw) + s + ORGANIC_EXTINCTION(jw) * (LPOM_CONCENTRATION(k, i) + RPOM_CONCENTRATION(k, i));

  // Each column's part of the cell: its plants in its own volume.
  for (int l = c0; l <= kb; ++l) {
    double ml = 0.0;
    if (CELL_BOTTOM_WIDTH(l, i) > 0.0) {
      for (int g = 1; g <= NMACROPHYTEGROUPS; ++g)
        if (MACROPHYTE_GROUP_ON(jw, g)) ml = ml + MACROPHYTE_EXTINCTION(g) * MACROPHYTE_COLUMN_MASS(l, k, i, g);
      ml = ml / (CELL_BOTTOM_WIDTH(l, i) * SEGMENT_LENGTH(i) * H2(k, i));
    }
    COLUMN_LIGHT_EXTINCTION(l, k, i) = b + a + ml + z;
  }
  EXT(k, i) = b + a + m + z;
}

// Zooplankton of cell (k, i), each group z in turn: the preference-weighted
// food (g/m^3), the ingestion (1/s) shared out over the algal and zooplankton
// prey in proportion to their part of the food (g/m^3/s), the respiration and
// the mortality (1/s). Respiration and mortality act only at or above the
// group's threshold; water below 2 g/m^3 of oxygen stops all feeding and
// doubles the mortality, while respiration keeps the undoubled switch;
// without simulated oxygen there is always enough to feed. A group that is not
// simulated eats nothing, is eaten by none and has no rates.
void zooplankton_rates(int k, int i) {
  const bool anoxic = DO_ON && DO_CONCENTRATION(k, i) < 2.0;
  for (int z = 1; z <= NZOOPLANKTONGROUPS; ++z) {
    if (!ZOOPLANKTON_GROUP_ON(z)) {
      ZOOPLANKTON_FOOD(k, i, z) = 0.0;
      ZOOPLANKTON_INGESTION(k, i, z) = 0.0;
      ZOOPLANKTON_RESPIRATION(k, i, z) = 0.0;
      ZOOPLANKTON_MORTALITY(k, i, z) = 0.0;
      for (int a = 1; a <= NALGALGROUPS; ++a) ZOOPLANKTON_ALGAE_GRAZING(k, i, a, z) = 0.0;
      for (int j = 1; j <= NZOOPLANKTONGROUPS; ++j) ZOOPLANKTON_ZOO_GRAZING(k, i, j, z) = 0.0;
      continue;
    }
    // 1. Food: labile particulate organic matter, every zooplankton group
    // (z itself included) and the algal groups that are on.
    ZOOPLANKTON_FOOD(k, i, z) = ZOOPLANKTON_POM_PREFERENCE(z) * LPOM_CONCENTRATION(k, i);
    for (int j = 1; j <= NZOOPLANKTONGROUPS; ++j)
      if (ZOOPLANKTON_GROUP_ON(j))
        ZOOPLANKTON_FOOD(k, i, z) += ZOOPLANKTON_ZOO_PREFERENCE(j, z) * ZOOPLANKTON_CONCENTRATION(k, i, j);
    for (int a = 1; a <= NALGALGROUPS; ++a)
      if (ALGAL_GROUP_ON(a))
        ZOOPLANKTON_FOOD(k, i, z) += ZOOPLANKTON_ALGAE_PREFERENCE(a, z) * ALGAE_CONCENTRATION(k, i, a);
    const double f = ZOOPLANKTON_FOOD(k, i, z);
    const double zz = ZOOPLANKTON_CONCENTRATION(k, i, z);

    // 2. Threshold switch: 1 at or above the group's threshold, else 0.
    const double sign = zz - ZOOPLANKTON_THRESHOLD(z) < 0.0 ? -1.0 : 1.0;
    double w = (sign + 1.0) * 0.5;

    // 3. Respiration, on the rising limb of the temperature curve alone.
    ZOOPLANKTON_RESPIRATION(k, i, z) =
        ZOOPLANKTON_TEMP_RISE_FACTOR(k, i, z) * ZOOPLANKTON_RESPIRATION_RATE(z) * w * OXIC_SWITCH(k, i);

    if (f <= 0.0 || anoxic) {
      // 4. No food, or too little oxygen to feed: nothing is eaten, and in
      // water short of oxygen every group at or above its threshold dies twice as fast.
      ZOOPLANKTON_INGESTION(k, i, z) = 0.0;
      for (int a = 1; a <= NALGALGROUPS; ++a) ZOOPLANKTON_ALGAE_GRAZING(k, i, a, z) = 0.0;
      for (int j = 1; j <= NZOOPLANKTONGROUPS; ++j) ZOOPLANKTON_ZOO_GRAZING(k, i, j, z) = 0.0;
      if (anoxic) w = 2.0 * w;
    } else {
      // 5. Feeding: the ingestion above the threshold food, shared out over
      // the prey by their part of the weighted food.
      const double g = ZOOPLANKTON_TEMP_FACTOR(k, i, z) * ZOOPLANKTON_GROWTH_RATE(z) * (f - ZOOPLANKTON_THRESHOLD(z)) /
                       (f + ZOOPLANKTON_FOOD_HALF_SATURATION(z));
      ZOOPLANKTON_INGESTION(k, i, z) = std::max(g, 0.0);
      for (int a = 1; a <= NALGALGROUPS; ++a)
        if (ALGAL_GROUP_ON(a))
          ZOOPLANKTON_ALGAE_GRAZING(k, i, a, z) =
              ZOOPLANKTON_INGESTION(k, i, z) * zz *
              (ALGAE_CONCENTRATION(k, i, a) * ZOOPLANKTON_ALGAE_PREFERENCE(a, z) / f);
      for (int j = 1; j <= NZOOPLANKTONGROUPS; ++j)
        ZOOPLANKTON_ZOO_GRAZING(k, i, j, z) =
            ZOOPLANKTON_GROUP_ON(j) ? ZOOPLANKTON_INGESTION(k, i, z) * zz *
                                          (ZOOPLANKTON_CONCENTRATION(k, i, j) * ZOOPLANKTON_ZOO_PREFERENCE(j, z) / f)
                                    : 0.0;
    }

    // 6. Mortality, rising as the falling limb drops in warm water and never
    // below 2 % of the maximum rate.
    ZOOPLANKTON_MORTALITY(k, i, z) =
        std::max(1.0 - ZOOPLANKTON_TEMP_FALL_FACTOR(k, i, z), 0.02) * ZOOPLANKTON_MORTALITY_RATE(z) * w;
  }
}

// The cell pass for segment i: every value written belongs to a cell of the
// segment, and the only other cells read (the settling coefficient of the cell
// above, the width of the cell below) are of the same segment.
void cell_pass_segment(int jw, int kt, int i) {
  const int kb = KBOT(i);
  const double sod = SEDIMENT_OXYGEN_DEMAND(i);
  for (int k = kt; k <= kb; ++k) {
    // 1. Oxygen factors. With no half-saturation and no oxygen the cell is
    // anoxic (the formula would be 0/0). Without simulated oxygen its
    // concentration reads 0: the factors take their values in water with
    // oxygen ample instead, or every oxic process would stop.
    const double dox = DO_CONCENTRATION(k, i);
    OXIC_FACTOR(k, i) = !DO_ON ? 1.0 : dox == 0.0 && DO_LIMIT == 0.0 ? 0.0 : dox / (dox + DO_LIMIT);
    ANOXIC_FACTOR(k, i) = 1.0 - OXIC_FACTOR(k, i);
    const double sign = dox - 1.0e-10 < 0.0 && DO_ON ? -1.0 : 1.0;
    OXIC_SWITCH(k, i) = (sign + 1.0) * 0.5;

    // 2. Sediment decay, the same per-cell rate for the four pools.
    const double fsed = SEDIMENT_DECAY_TEMP_FACTOR(k, i);
    FLUX_SEDIMENT_DECAY(k, i) = fsed * CELL_SEDIMENT_DECAY_RATE(k, i) * SED(k, i) * OXIC_SWITCH(k, i);
    FLUX_SEDIMENT_P_DECAY(k, i) = fsed * CELL_SEDIMENT_DECAY_RATE(k, i) * SEDP(k, i) * OXIC_SWITCH(k, i);
    FLUX_SEDIMENT_N_DECAY(k, i) = fsed * CELL_SEDIMENT_DECAY_RATE(k, i) * SEDN(k, i) * OXIC_SWITCH(k, i);
    FLUX_SEDIMENT_C_DECAY(k, i) = fsed * CELL_SEDIMENT_DECAY_RATE(k, i) * SEDC(k, i) * OXIC_SWITCH(k, i);

    // 3. First-order loss of the sediment compartment.
    FLUX_SEDIMENT_FIRST_ORDER_LOSS(k, i) = SEDIMENT_BURIAL_RATE(jw) * SED(k, i);
    FLUX_SEDIMENT_P_FIRST_ORDER_LOSS(k, i) = SEDIMENT_BURIAL_RATE(jw) * SEDP(k, i);
    FLUX_SEDIMENT_N_FIRST_ORDER_LOSS(k, i) = SEDIMENT_BURIAL_RATE(jw) * SEDN(k, i);
    FLUX_SEDIMENT_C_FIRST_ORDER_LOSS(k, i) = SEDIMENT_BURIAL_RATE(jw) * SEDC(k, i);

    // 4. Nitrification where there is oxygen, denitrification where there is none.
    FLUX_NH4_NITRIFICATION(k, i) =
        NITRIFICATION_TEMP_FACTOR(k, i) * NITRIFICATION_RATE(jw) * NH4_CONCENTRATION(k, i) * OXIC_FACTOR(k, i);
    FLUX_NO3_DENITRIFICATION(k, i) =
        DENITRIFICATION_TEMP_FACTOR(k, i) * DENITRIFICATION_RATE(jw) * NO3_CONCENTRATION(k, i) * ANOXIC_FACTOR(k, i);

    // 5. Organic-matter decay and the labile-to-refractory transfers.
    const double fom = OM_DECAY_TEMP_FACTOR(k, i);
    const double ldom = LDOM_CONCENTRATION(k, i), rdom = RDOM_CONCENTRATION(k, i);
    const double lpom = LPOM_CONCENTRATION(k, i), rpom = RPOM_CONCENTRATION(k, i);
    FLUX_LDOM_DECAY(k, i) = fom * LDOM_DECAY_RATE(jw) * ldom * OXIC_SWITCH(k, i);
    FLUX_RDOM_DECAY(k, i) = fom * RDOM_DECAY_RATE(jw) * rdom * OXIC_SWITCH(k, i);
    FLUX_LPOM_DECAY(k, i) = fom * LPOM_DECAY_RATE(jw) * lpom * OXIC_SWITCH(k, i);
    FLUX_RPOM_DECAY(k, i) = fom * RPOM_DECAY_RATE(jw) * rpom * OXIC_SWITCH(k, i);
    FLUX_LDOM_DECAY_TO_RDOM(k, i) = fom * LDOM_TO_RDOM_RATE(jw) * ldom * OXIC_SWITCH(k, i);
    FLUX_LPOM_DECAY_TO_RPOM(k, i) = fom * LPOM_TO_RPOM_RATE(jw) * lpom * OXIC_SWITCH(k, i);

    // 6. CBOD decay of the groups that are on (a group that is off may carry a
    // blank theta, whose power below 20 deg C is infinite, and nothing reads it).
    const double t = T1(k, i);
    for (int j = 1; j <= NCBODGROUPS; ++j)
      if (CBOD_GROUP_ON(j))
        CBOD_DECAY_RATE(k, i, j) =
            CBOD_DECAY_CONSTANT(j) * std::pow(CBOD_TEMPERATURE_COEFFICIENT(j), t - 20.0) * OXIC_SWITCH(k, i);

    // 7. Sediment oxygen demand over the part of the cell floor that is channel bottom.
    const double floor = k == kb ? CELL_WIDTH(k, i) : CELL_WIDTH(k, i) - CELL_WIDTH(k + 1, i);
    FLUX_SOD_DECAY(k, i) = sod / CELL_AREA(k, i) * SEDIMENT_DECAY_TEMP_FACTOR(k, i) * floor;

    // 8. Phosphate sorbed onto suspended solids and iron.
    const double kp = PO4_PARTITION_COEFFICIENT(jw);
    const double fe = FE_CONCENTRATION(k, i);
    const double tiss = TISS(k, i);
    const double d = kp * tiss + kp * fe * OXIC_FACTOR(k, i) + 1.0;
    PO4_SOLIDS_SORPTION_FACTOR(k, i) = kp / d;
    PO4_IRON_SORBED_FRACTION(k, i) = kp * fe / d;

    // 9. Settling of the sorbed phosphate: what leaves the cell above enters this one.
    FLUX_TISS_SETTLING_IN(k, i) = FLUX_TISS_SETTLING_OUT(k - 1, i);
    double settling = 0.0;
    for (int j = 1; j <= NSUSPENDED_SOLIDS; ++j)
      settling = settling +
                 SOLIDS_SETTLING_RATE(j) * PO4_SOLIDS_SORPTION_FACTOR(k, i) * SUSPENDED_SOLIDS_CONCENTRATION(k, i, j);
    // At most the cell's whole sorbed content leaves it within one step.
    FLUX_TISS_SETTLING_OUT(k, i) = bounded_rate((settling + FE_SETTLING_RATE(jw) * PO4_IRON_SORBED_FRACTION(k, i)) *
                                                CELL_WIDTH(k, i) / CELL_AREA(k, i) * OXIC_FACTOR(k, i));
    PO4_SOLIDS_SORPTION_FACTOR(k, i) = PO4_SOLIDS_SORPTION_FACTOR(k, i) * tiss;

    // 10. P and N content of the organic pools: their own where they are
    // simulated and present, the waterbody's fixed fraction otherwise.
    auto ratio = [&](int index, const Array<Real, 2>& part, double pool, double fixed) {
      return CONSTITUENT_ACTIVE_KEYWORD(index) == "      ON" && pool > 0.0 ? part(k, i) / pool : fixed;
    };
    const double fp = ORGANIC_P_FRACTION(jw), fn = ORGANIC_N_FRACTION(jw);
    LDOM_P_RATIO(k, i) = ratio(LDOM_P_INDEX, LDOM_P_CONCENTRATION, ldom, fp);
    RDOM_P_RATIO(k, i) = ratio(RDOM_P_INDEX, RDOM_P_CONCENTRATION, rdom, fp);
    LPOM_P_RATIO(k, i) = ratio(LPOM_P_INDEX, LPOM_P_CONCENTRATION, lpom, fp);
    RPOM_P_RATIO(k, i) = ratio(RPOM_P_INDEX, RPOM_P_CONCENTRATION, rpom, fp);
    LDOM_N_RATIO(k, i) = ratio(LDOM_N_INDEX, LDOM_N_CONCENTRATION, ldom, fn);
    RDOM_N_RATIO(k, i) = ratio(RDOM_N_INDEX, RDOM_N_CONCENTRATION, rdom, fn);
    LPOM_N_RATIO(k, i) = ratio(LPOM_N_INDEX, LPOM_N_CONCENTRATION, lpom, fn);
    RPOM_N_RATIO(k, i) = ratio(RPOM_N_INDEX, RPOM_N_CONCENTRATION, rpom, fn);

    // Light, then the zooplankton rates.
    light_extinction(jw, k, i);
    if (ZOOPLANKTON_ON) zooplankton_rates(k, i);
  }
}

}  // namespace

void KINETIC_RATES() {
  const int jw = JW;
  const int kt = KT;
  const int first = CURRENT_UPSTREAM_SEGMENT;
  const int last = CURRENT_DOWNSTREAM_SEGMENT;

  // Segment by segment, the cell pass and then the algal and macrophyte
  // passes of the same segment, which read only that segment's results; on
  // a team when the branch is large enough, with the static schedule giving
  // each thread one contiguous block of segments. No cell depends on another
  // segment, so the bits do not depend on the team.
  FOR_EACH_SEGMENT(first, last, TRANSPORT_BRANCH_CELLS(), [jw, kt](int i) {
    cell_pass_segment(jw, kt, i);
    ALGAL_PASS_SEGMENT(i);
    MACROPHYTE_PASS_SEGMENT(i);
  });
}

void LIGHT_EXTINCTION_FROM_FILE() {
  for (int jw = 1; jw <= NWATERBODIES; ++jw) {
    if (!EXTINCTION_FROM_FILE(jw)) continue;
    const int kt = WATERBODY_SURFACE_LAYER(jw);
    for (int jb = FIRST_BRANCH(jw); jb <= LAST_BRANCH(jw); ++jb)
      for (int i = CUS(jb); i <= BRANCH_DOWN_SEGMENT(jb); ++i)
        for (int k = kt; k <= KBOT(i); ++k) light_extinction(jw, k, i);
  }
}

}  // namespace tv
