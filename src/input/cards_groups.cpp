// The control file's cards 104-133: light extinction per waterbody and per
// group, the generic constituents, the suspended-solids groups and the four
// biological group kinds (algae, epiphyton, zooplankton, macrophytes). Rates
// are stored per day and settling velocities in m per day, as written.
//
// Epiphyton, zooplankton and macrophyte cards repeat either over the group
// count or over the group extent (the count, but at least 1); with a count of
// 0 both take one data line, and the extent cards still store group 1.
#include "common/dimensions.h"
#include "common/model_arrays.h"
#include "common/state_layout.h"
#include "input/card_rows.h"
#include "input/cards.h"

namespace tv {

void READ_GROUP_CARDS(CardReader& r) {
  // Card 104: light extinction, one line per waterbody.
  r.begin_card(104, "WATER_EXTINCTION");
  item_lines(r, NWATERBODIES, "WATER_EXTINCTION", [&](int jw) {
    read_reals(r, jw, {&WATER_EXTINCTION, &SOLIDS_EXTINCTION, &ORGANIC_EXTINCTION, &SURFACE_ABSORBED_FRACTION});
    EXTINCTION_FROM_FILE_SWITCH(jw) = r.word(5);
    EXTINCTION_INTERPOLATION_SWITCH(jw) = r.word(6);
  });

  // Cards 105-107: extinction per unit biomass of each group, one list each.
  r.begin_card(105, "ALGAL_EXTINCTION");
  r.list(NALGALGROUPS, "ALGAL_EXTINCTION",
         [&](int ja, int f) { ALGAL_EXTINCTION(ja) = r.real(f, "ALGAL_EXTINCTION"); });
  r.begin_card(106, "ZOOPLANKTON_EXTINCTION");
  r.list(ZOOPLANKTON_GROUP_EXTENT, "ZOOPLANKTON_EXTINCTION",
         [&](int jz, int f) { ZOOPLANKTON_EXTINCTION(jz) = r.real(f, "ZOOPLANKTON_EXTINCTION"); });
  r.begin_card(107, "MACROPHYTE_EXTINCTION");
  r.list(MACROPHYTE_GROUP_EXTENT, "MACROPHYTE_EXTINCTION",
         [&](int jm, int f) { MACROPHYTE_EXTINCTION(jm) = r.real(f, "MACROPHYTE_EXTINCTION"); });

  // Card 108: decay and settling of the generic constituents.
  real_lines(r, 108, NGENERIC,
             {&GENERIC_TEMPERATURE_COEFFICIENT, &GENERIC_ZERO_ORDER_DECAY_RATE, &GENERIC_FIRST_ORDER_DECAY_RATE,
              &GENERIC_SETTLING_RATE});

  // Card 109: settling and resuspension of the suspended-solids groups.
  r.begin_card(109, "SOLIDS_SETTLING_RATE");
  item_lines(r, NSUSPENDED_SOLIDS, "SOLIDS_SETTLING_RATE", [&](int js) {
    SOLIDS_SETTLING_RATE(js) = r.real(1, "SOLIDS_SETTLING_RATE");
    SOLIDS_RESUSPENSION_SWITCH(js) = r.word(2);
    SOLIDS_CRITICAL_SHEAR_STRESS(js) = r.real(3, "SOLIDS_CRITICAL_SHEAR_STRESS");
  });

  // Cards 110-112: algal rates, temperature curve and stoichiometry.
  real_lines(r, 110, NALGALGROUPS,
             {&ALGAL_GROWTH_RATE, &ALGAL_RESPIRATION_RATE, &ALGAL_EXCRETION_RATE, &ALGAL_MORTALITY_RATE,
              &ALGAL_SETTLING_RATE, &ALGAL_P_HALF_SATURATION, &ALGAL_N_HALF_SATURATION, &ALGAL_SI_HALF_SATURATION,
              &ALGAL_LIGHT_SATURATION});
  real_lines(r, 111, NALGALGROUPS,
             {&ALGAL_T1, &ALGAL_T2, &ALGAL_T3, &ALGAL_T4, &ALGAL_K1, &ALGAL_K2, &ALGAL_K3, &ALGAL_K4});
  r.begin_card(112, "ALGAL_P_FRACTION");
  item_lines(r, NALGALGROUPS, "ALGAL_P_FRACTION", [&](int ja) {
    read_reals(r, ja,
               {&ALGAL_P_FRACTION, &ALGAL_N_FRACTION, &ALGAL_C_FRACTION, &ALGAL_SI_FRACTION, &ALGAL_CHLA_RATIO,
                &ALGAL_POM_FRACTION});
    ALGAL_NH4_PREFERENCE_OPTION(ja) = r.integer(7, "ALGAL_NH4_PREFERENCE_OPTION");
    ALGAL_AMMONIUM_PREFERENCE_HALF_SATURATION(ja) = r.real(8, "ALGAL_AMMONIUM_PREFERENCE_HALF_SATURATION");
  });

  // Cards 113-115: epiphyton per waterbody, one list over the waterbodies per group.
  r.begin_card(113, "EPIPHYTON_SWITCH");
  for (int32_t je = 1; je <= EPIPHYTON_GROUP_EXTENT; ++je)
    r.list(NWATERBODIES, "EPIPHYTON_SWITCH", [&](int jw, int f) { EPIPHYTON_SWITCH(jw, je) = r.word(f); });
  r.begin_card(114, "EPIPHYTON_OUTPUT_SWITCH");
  for (int32_t je = 1; je <= EPIPHYTON_GROUP_EXTENT; ++je)
    r.list(NWATERBODIES, "EPIPHYTON_OUTPUT_SWITCH",
           [&](int jw, int f) { EPIPHYTON_OUTPUT_SWITCH(jw, je) = r.word(f); });
  r.begin_card(115, "INITIAL_EPIPHYTON");
  for (int32_t je = 1; je <= EPIPHYTON_GROUP_EXTENT; ++je)
    r.list(NWATERBODIES, "INITIAL_EPIPHYTON",
           [&](int jw, int f) { INITIAL_EPIPHYTON(jw, je) = r.real(f, "INITIAL_EPIPHYTON"); });

  // Cards 116-119: epiphyton rates, light and crowding, temperature curve, stoichiometry.
  real_lines(r, 116, NEPIPHYTONGROUPS,
             {&EPIPHYTON_GROWTH_RATE, &EPIPHYTON_RESPIRATION_RATE, &EPIPHYTON_EXCRETION_RATE,
              &EPIPHYTON_MORTALITY_RATE, &EPIPHYTON_FIFTH_RATE, &EPIPHYTON_P_HALF_SATURATION,
              &EPIPHYTON_N_HALF_SATURATION, &EPIPHYTON_SI_HALF_SATURATION});
  r.begin_card(117, "EPIPHYTON_LIGHT_SATURATION");
  item_lines(r, NEPIPHYTONGROUPS, "EPIPHYTON_LIGHT_SATURATION", [&](int je) {
    read_reals(r, je, {&EPIPHYTON_LIGHT_SATURATION, &EPIPHYTON_BIOMASS_HALF_SATURATION});
    EPIPHYTON_NH4_PREFERENCE_OPTION(je) = r.integer(3, "EPIPHYTON_NH4_PREFERENCE_OPTION");
    EPIPHYTON_AMMONIUM_PREFERENCE_HALF_SATURATION(je) = r.real(4, "EPIPHYTON_AMMONIUM_PREFERENCE_HALF_SATURATION");
  });
  real_lines(r, 118, NEPIPHYTONGROUPS,
             {&EPIPHYTON_T1, &EPIPHYTON_T2, &EPIPHYTON_T3, &EPIPHYTON_T4, &EPIPHYTON_K1, &EPIPHYTON_K2,
              &EPIPHYTON_K3, &EPIPHYTON_K4});
  real_lines(r, 119, NEPIPHYTONGROUPS,
             {&EPIPHYTON_P_FRACTION, &EPIPHYTON_N_FRACTION, &EPIPHYTON_C_FRACTION, &EPIPHYTON_SI_FRACTION,
              &EPIPHYTON_CHLA_RATIO, &EPIPHYTON_POM_FRACTION});

  // Card 120: zooplankton rates.
  real_lines(r, 120, ZOOPLANKTON_GROUP_EXTENT,
             {&ZOOPLANKTON_GROWTH_RATE, &ZOOPLANKTON_RESPIRATION_RATE, &ZOOPLANKTON_MORTALITY_RATE,
              &ZOOPLANKTON_ASSIMILATION_EFFICIENCY, &ZOOPLANKTON_POM_PREFERENCE, &ZOOPLANKTON_THRESHOLD,
              &ZOOPLANKTON_FOOD_HALF_SATURATION});

  // Cards 121-122: food preferences of each zooplankton group, 8 values a line.
  r.begin_card(121, "ZOOPLANKTON_ALGAE_PREFERENCE");
  for (int32_t jz = 1; jz <= ZOOPLANKTON_GROUP_EXTENT; ++jz)
    list_of(
        r, NALGALGROUPS, "ZOOPLANKTON_ALGAE_PREFERENCE",
        [&](int ja, int f) { ZOOPLANKTON_ALGAE_PREFERENCE(ja, jz) = r.real(f, "ZOOPLANKTON_ALGAE_PREFERENCE"); },
        8);
  r.begin_card(122, "ZOOPLANKTON_ZOO_PREFERENCE");
  for (int32_t jz = 1; jz <= ZOOPLANKTON_GROUP_EXTENT; ++jz)
    list_of(
        r, ZOOPLANKTON_GROUP_EXTENT, "ZOOPLANKTON_ZOO_PREFERENCE",
        [&](int jj, int f) { ZOOPLANKTON_ZOO_PREFERENCE(jj, jz) = r.real(f, "ZOOPLANKTON_ZOO_PREFERENCE"); }, 8);

  // Cards 123-124: zooplankton temperature curve and stoichiometry.
  real_lines(r, 123, ZOOPLANKTON_GROUP_EXTENT,
             {&ZOOPLANKTON_TEMP_T1, &ZOOPLANKTON_TEMP_T2, &ZOOPLANKTON_TEMP_T3, &ZOOPLANKTON_TEMP_T4,
              &ZOOPLANKTON_TEMP_K1, &ZOOPLANKTON_TEMP_K2, &ZOOPLANKTON_TEMP_K3, &ZOOPLANKTON_TEMP_K4});
  real_lines(r, 124, ZOOPLANKTON_GROUP_EXTENT,
             {&ZOOPLANKTON_P_FRACTION, &ZOOPLANKTON_N_FRACTION, &ZOOPLANKTON_C_FRACTION});

  // Cards 125-127: macrophytes per waterbody, one list over the waterbodies per
  // group; the switches keep the last 3 characters of their field.
  r.begin_card(125, "MACROPHYTE_SWITCH");
  for (int32_t jm = 1; jm <= MACROPHYTE_GROUP_EXTENT; ++jm)
    r.list(NWATERBODIES, "MACROPHYTE_SWITCH", [&](int jw, int f) { MACROPHYTE_SWITCH(jw, jm) = r.short_word(f); });
  r.begin_card(126, "MACROPHYTE_OUTPUT_SWITCH");
  for (int32_t jm = 1; jm <= MACROPHYTE_GROUP_EXTENT; ++jm)
    r.list(NWATERBODIES, "MACROPHYTE_OUTPUT_SWITCH",
           [&](int jw, int f) { MACROPHYTE_OUTPUT_SWITCH(jw, jm) = r.short_word(f); });
  r.begin_card(127, "MACROPHYTE_INITIAL_CONCENTRATION");
  for (int32_t jm = 1; jm <= MACROPHYTE_GROUP_EXTENT; ++jm)
    r.list(NWATERBODIES, "MACROPHYTE_INITIAL_CONCENTRATION", [&](int jw, int f) {
      MACROPHYTE_INITIAL_CONCENTRATION(jw, jm) = r.real(f, "MACROPHYTE_INITIAL_CONCENTRATION");
    });

  // Cards 128-133: macrophyte rates, nutrient sources, crowding, drag,
  // temperature curve and stoichiometry, one line per group.
  real_lines(r, 128, MACROPHYTE_GROUP_EXTENT,
             {&MACROPHYTE_GROWTH_RATE, &MACROPHYTE_RESPIRATION_RATE, &MACROPHYTE_MORTALITY_RATE,
              &MACROPHYTE_LIGHT_SATURATION, &MACROPHYTE_P_HALF_SATURATION, &MACROPHYTE_N_HALF_SATURATION,
              &MACROPHYTE_C_HALF_SATURATION, &MACROPHYTE_POM_FRACTION, &MACROPHYTE_LABILE_POM_FRACTION});
  real_lines(r, 129, MACROPHYTE_GROUP_EXTENT, {&MACROPHYTE_SEDIMENT_P_FRACTION, &MACROPHYTE_SEDIMENT_N_FRACTION});
  real_lines(r, 130, MACROPHYTE_GROUP_EXTENT, {&MACROPHYTE_SPREAD_CONCENTRATION, &MACROPHYTE_MAX_CONCENTRATION});
  real_lines(r, 131, MACROPHYTE_GROUP_EXTENT,
             {&MACROPHYTE_DRAG_COEFFICIENT, &MACROPHYTE_DENSITY, &MACROPHYTE_FRONTAL_DIVISOR,
              &MACROPHYTE_FRONTAL_FACTOR});
  real_lines(r, 132, MACROPHYTE_GROUP_EXTENT,
             {&MACROPHYTE_TEMP_T1, &MACROPHYTE_TEMP_T2, &MACROPHYTE_TEMP_T3, &MACROPHYTE_TEMP_T4,
              &MACROPHYTE_TEMP_K1, &MACROPHYTE_TEMP_K2, &MACROPHYTE_TEMP_K3, &MACROPHYTE_TEMP_K4});
  real_lines(r, 133, MACROPHYTE_GROUP_EXTENT,
             {&MACROPHYTE_P_FRACTION, &MACROPHYTE_N_FRACTION, &MACROPHYTE_C_FRACTION});
}

}  // namespace tv
