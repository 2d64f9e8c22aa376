// The control file's cards 134-157: decay, transfer and stoichiometry of the
// organic matter and the CBOD groups, the phosphorus, ammonium, nitrate,
// silica, iron and inorganic-carbon parameters, the oxygen ratios of every
// process, the oxygen threshold, the sediment compartment with its oxygen
// demand per segment, and the surface reaeration. Rates are stored per day
// and settling velocities in m per day, as written.
#include "common/dimensions.h"
#include "common/kinetic_options.h"
#include "common/model_arrays.h"
#include "common/state_layout.h"
#include "input/card_rows.h"
#include "input/cards.h"

namespace tv {

void READ_ORGANIC_NUTRIENT_CARDS(CardReader& r) {
  // Cards 134-137: organic matter per waterbody.
  real_lines(r, 134, NWATERBODIES, {&LDOM_DECAY_RATE, &RDOM_DECAY_RATE, &LDOM_TO_RDOM_RATE});
  real_lines(r, 135, NWATERBODIES, {&LPOM_DECAY_RATE, &RPOM_DECAY_RATE, &LPOM_TO_RPOM_RATE, &POM_SETTLING_RATE});
  real_lines(r, 136, NWATERBODIES,
             {&ORGANIC_P_FRACTION, &ORGANIC_N_FRACTION, &ORGANIC_C_FRACTION, &ORGANIC_SI_FRACTION});
  real_lines(r, 137, NWATERBODIES, {&OM_DECAY_T1, &OM_DECAY_T2, &OM_DECAY_K1, &OM_DECAY_K2});

  // Cards 138-139: CBOD groups.
  real_lines(r, 138, NCBODGROUPS,
             {&CBOD_DECAY_CONSTANT, &CBOD_TEMPERATURE_COEFFICIENT, &CBOD_OXYGEN_RATIO, &CBOD_SETTLING_RATE});
  real_lines(r, 139, NCBODGROUPS, {&CBOD_PHOSPHORUS_RATIO, &CBOD_NITROGEN_RATIO, &CBOD_CARBON_RATIO});

  // Cards 140-147: nutrients, silica, iron and inorganic carbon per waterbody.
  real_lines(r, 140, NWATERBODIES, {&PO4_SOD_RELEASE_FRACTION, &PO4_PARTITION_COEFFICIENT});
  real_lines(r, 141, NWATERBODIES, {&NH4_SOD_RELEASE_FRACTION, &NITRIFICATION_RATE});
  real_lines(r, 142, NWATERBODIES, {&NITRIFICATION_T1, &NITRIFICATION_T2, &NITRIFICATION_K1, &NITRIFICATION_K2});
  real_lines(r, 143, NWATERBODIES, {&DENITRIFICATION_RATE, &NO3_SEDIMENT_UPTAKE_RATE, &NO3_SEDIMENT_FRACTION});
  real_lines(r, 144, NWATERBODIES,
             {&DENITRIFICATION_T1, &DENITRIFICATION_T2, &DENITRIFICATION_K1, &DENITRIFICATION_K2});
  real_lines(r, 145, NWATERBODIES,
             {&DSI_SOD_RELEASE_FRACTION, &PBSI_SETTLING_RATE, &PBSI_DECAY_RATE, &DSI_PARTITION_COEFFICIENT});
  real_lines(r, 146, NWATERBODIES, {&FE_SOD_RELEASE_FRACTION, &FE_SETTLING_RATE});
  real_lines(r, 147, NWATERBODIES, {&CO2_SOD_RELEASE_FRACTION});

  // Cards 148-152: oxygen ratios of nitrification, decay and the groups.
  real_lines(r, 148, NWATERBODIES, {&NITRIFICATION_OXYGEN_RATIO, &ORGANIC_MATTER_OXYGEN_RATIO});
  real_lines(r, 149, NALGALGROUPS, {&ALGAL_RESPIRATION_OXYGEN_RATIO, &ALGAL_GROWTH_OXYGEN_RATIO});
  real_lines(r, 150, EPIPHYTON_GROUP_EXTENT, {&EPIPHYTON_RESPIRATION_OXYGEN_RATIO, &EPIPHYTON_GROWTH_OXYGEN_RATIO});
  real_lines(r, 151, ZOOPLANKTON_GROUP_EXTENT, {&ZOOPLANKTON_O2_RESPIRATION});
  real_lines(r, 152, MACROPHYTE_GROUP_EXTENT, {&MACROPHYTE_O2_RESPIRATION, &MACROPHYTE_O2_GROWTH});

  // Card 153: oxygen threshold, a single line.
  r.begin_card(153, "DO_LIMIT");
  r.next_line("DO_LIMIT");
  DO_LIMIT = r.real(1, "DO_LIMIT");

  // Card 154: sediment compartment per waterbody.
  r.begin_card(154, "SEDIMENT_SWITCH");
  item_lines(r, NWATERBODIES, "SEDIMENT_SWITCH", [&](int jw) {
    SEDIMENT_SWITCH(jw) = r.word(1);
    SEDIMENT_PRINT_SWITCH(jw) = r.word(2);
    INITIAL_SEDIMENT(jw) = r.real(3, "INITIAL_SEDIMENT");
    SEDIMENT_BASE_DECAY_RATE(jw) = r.real(4, "SEDIMENT_BASE_DECAY_RATE");
    SEDIMENT_DOWNSLOPE_VELOCITY(jw) = r.real(5, "SEDIMENT_DOWNSLOPE_VELOCITY");
    SEDIMENT_OXYGEN_DEMAND_FACTOR(jw) = r.real(6, "SEDIMENT_OXYGEN_DEMAND_FACTOR");
    INITIAL_SEDIMENT_FACTOR(jw) = r.real(7, "INITIAL_SEDIMENT_FACTOR");
    SEDIMENT_BURIAL_RATE(jw) = r.real(8, "SEDIMENT_BURIAL_RATE");
    SEDIMENT_OXYGEN_DEMAND_DECAY_SWITCH(jw) = r.word(9);
  });

  // Card 155: rising limb of the sediment decay per waterbody.
  real_lines(r, 155, NWATERBODIES, {&SEDIMENT_DECAY_T1, &SEDIMENT_DECAY_T2, &SEDIMENT_DECAY_K1, &SEDIMENT_DECAY_K2});

  // Card 156: sediment oxygen demand of every segment, one list.
  r.begin_card(156, "SEDIMENT_OXYGEN_DEMAND");
  r.list(NSEGMENTS, "SEDIMENT_OXYGEN_DEMAND",
         [&](int i, int f) { SEDIMENT_OXYGEN_DEMAND(i) = r.real(f, "SEDIMENT_OXYGEN_DEMAND"); });

  // Card 157: surface reaeration per waterbody; the coefficients of the
  // user equation have 2 implied decimals.
  r.begin_card(157, "REAERATION_TYPE");
  item_lines(r, NWATERBODIES, "REAERATION_TYPE", [&](int jw) {
    REAERATION_TYPE(jw) = r.word(1);
    REAERATION_EQUATION(jw) = r.integer(2, "REAERATION_EQUATION");
    REAERATION_EQUATION_CONSTANT(jw) = r.real(3, "REAERATION_EQUATION_CONSTANT", 2);
    REAERATION_VELOCITY_EXPONENT(jw) = r.real(4, "REAERATION_VELOCITY_EXPONENT", 2);
    REAERATION_DEPTH_EXPONENT(jw) = r.real(5, "REAERATION_DEPTH_EXPONENT", 2);
    REAERATION_SLOPE_EXPONENT(jw) = r.real(6, "REAERATION_SLOPE_EXPONENT", 2);
  });
}

}  // namespace tv
