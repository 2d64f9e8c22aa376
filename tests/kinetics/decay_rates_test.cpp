// The first block of the cell pass: the oxygen factors and their switch, the
// nitrification and denitrification they steer, the sediment oxygen demand
// spread over the channel bottom, the phosphate partition and its settling
// chain, the CBOD temperature law and the organic P and N ratios.
#include <gtest/gtest.h>

#include <cmath>

#include "kinetics_fixture.h"

namespace tv {
namespace {

using namespace tv::testing;

constexpr double DAY = 86400.0;

// The rising curve 5-25 deg C, 0.1-0.99 for every process of the waterbody.
void process_curves() {
  NITRIFICATION_T1(1) = DENITRIFICATION_T1(1) = OM_DECAY_T1(1) = SEDIMENT_DECAY_T1(1) = 5.0;
  NITRIFICATION_T2(1) = DENITRIFICATION_T2(1) = OM_DECAY_T2(1) = SEDIMENT_DECAY_T2(1) = 25.0;
  NITRIFICATION_K1(1) = DENITRIFICATION_K1(1) = OM_DECAY_K1(1) = SEDIMENT_DECAY_K1(1) = 0.1;
  NITRIFICATION_K2(1) = DENITRIFICATION_K2(1) = OM_DECAY_K2(1) = SEDIMENT_DECAY_K2(1) = 0.99;
}

void rates() {
  KINETICS();
  KINETIC_RATES();
}

TEST(OxygenFactors, SteerNitrificationDenitrificationAndTheDecays) {
  KineticsBranch b(1, 1.0, {10.0, 10.0, 10.0});
  process_curves();
  KineticsBranch::temperature(15.0);
  NITRIFICATION_RATE(1) = 0.1 / DAY;
  DENITRIFICATION_RATE(1) = 0.2 / DAY;
  LDOM_DECAY_RATE(1) = RDOM_DECAY_RATE(1) = LPOM_DECAY_RATE(1) = RPOM_DECAY_RATE(1) = 0.05 / DAY;
  LDOM_TO_RDOM_RATE(1) = LPOM_TO_RPOM_RATE(1) = 0.01 / DAY;
  DO_LIMIT = 0.2;
  KineticsBranch::each_cell([](int k, int i) {
    NH4_CONCENTRATION(k, i) = 1.0;
    NO3_CONCENTRATION(k, i) = 2.0;
    LDOM_CONCENTRATION(k, i) = RDOM_CONCENTRATION(k, i) = LPOM_CONCENTRATION(k, i) = RPOM_CONCENTRATION(k, i) = 3.0;
    SED(k, i) = SEDP(k, i) = SEDN(k, i) = SEDC(k, i) = 4.0;
    CELL_SEDIMENT_DECAY_RATE(k, i) = 0.1 / DAY;
  });
  DO_CONCENTRATION(2, 2) = 8.0;
  DO_CONCENTRATION(3, 2) = 1e-10;  // the switch's threshold
  DO_CONCENTRATION(4, 2) = 0.0;
  rates();
  const double f = NITRIFICATION_TEMP_FACTOR(2, 2);
  EXPECT_NEAR(f, 0.768338, 5e-7);

  // Oxic water: nitrification at 15 deg C.
  EXPECT_NEAR(FLUX_NH4_NITRIFICATION(2, 2), 8.67590e-7, 5e-12);
  EXPECT_NEAR(FLUX_NH4_NITRIFICATION(2, 2) * DAY, 0.0749598, 5e-8);
  EXPECT_EQ(OXIC_SWITCH(2, 2), 1.0);
  EXPECT_EQ(OXIC_SWITCH(3, 2), 1.0);

  // No oxygen: nitrification and every organic and sediment decay stop,
  // denitrification runs at its full rate.
  EXPECT_EQ(OXIC_FACTOR(4, 2), 0.0);
  EXPECT_EQ(ANOXIC_FACTOR(4, 2), 1.0);
  EXPECT_EQ(OXIC_SWITCH(4, 2), 0.0);
  EXPECT_EQ(FLUX_NH4_NITRIFICATION(4, 2), 0.0);
  for (auto* slot : {&FLUX_LDOM_DECAY, &FLUX_RDOM_DECAY, &FLUX_LPOM_DECAY, &FLUX_RPOM_DECAY, &FLUX_LDOM_DECAY_TO_RDOM,
                     &FLUX_LPOM_DECAY_TO_RPOM, &FLUX_SEDIMENT_DECAY, &FLUX_SEDIMENT_P_DECAY, &FLUX_SEDIMENT_N_DECAY,
                     &FLUX_SEDIMENT_C_DECAY}) {
    EXPECT_EQ((*slot)(4, 2), 0.0) << slot->name();
    EXPECT_GT((*slot)(2, 2), 0.0) << slot->name();
  }
  EXPECT_EQ(FLUX_NO3_DENITRIFICATION(4, 2), f * DENITRIFICATION_RATE(1) * 2.0);
}

TEST(OxygenFactors, NoHalfSaturationAndNoOxygenIsAnoxic) {
  // DO / (DO + 0) at DO 0 would be 0/0.
  KineticsBranch b(1, 1.0, {10.0, 10.0});
  DO_LIMIT = 0.0;
  DO_CONCENTRATION(2, 2) = 0.0;
  DO_CONCENTRATION(3, 2) = 0.5;
  rates();
  EXPECT_EQ(OXIC_FACTOR(2, 2), 0.0);
  EXPECT_EQ(ANOXIC_FACTOR(2, 2), 1.0);
  EXPECT_EQ(OXIC_FACTOR(3, 2), 1.0);
  EXPECT_EQ(ANOXIC_FACTOR(3, 2), 0.0);
}

TEST(SedimentOxygenDemand, SpreadsOverTheChannelBottomOfTheColumn) {
  // Isothermal columns; the demand of the whole bottom, SOD x factor x width
  // at the surface x length, is spread over the cells by their bottom strips.
  struct Case {
    const char* what;
    std::vector<double> widths;
  };
  for (const Case& c :
       {Case{"narrowing downwards", {40.0, 31.0, 17.5, 9.0, 2.25}}, Case{"equal widths", {20.0, 20.0, 20.0, 20.0}}}) {
    SCOPED_TRACE(c.what);
    KineticsBranch b(2, 1.5, c.widths, 750.0);
    process_curves();
    KineticsBranch::temperature(12.0);
    SEDIMENT_OXYGEN_DEMAND(2) = SEDIMENT_OXYGEN_DEMAND(3) = 1.5 / DAY;
    rates();
    const int kb = KBOT(2);
    double mass = 0.0;
    for (int k = KT; k <= kb; ++k) mass += FLUX_SOD_DECAY(k, 2) * CELL_VOLUME(k, 2);
    const double whole = SEDIMENT_OXYGEN_DEMAND(2) * SEDIMENT_DECAY_TEMP_FACTOR(2, 2) * CELL_WIDTH(KT, 2) * 750.0;
    EXPECT_NEAR(mass, whole, 1e-12 * whole);
    if (c.widths.front() == c.widths.back()) {
      for (int k = KT; k < kb; ++k) EXPECT_EQ(FLUX_SOD_DECAY(k, 2), 0.0);
      EXPECT_NEAR(FLUX_SOD_DECAY(kb, 2) * CELL_VOLUME(kb, 2), whole, 1e-12 * whole);
    }
  }
}

TEST(PhosphateSorption, PartitionsThePhosphateAndPassesItsSettlingDown) {
  KineticsBranch b(1, 1.0, {10.0, 8.0, 5.0}, 1000.0, {.suspended_solids = 2});
  PO4_PARTITION_COEFFICIENT(1) = 0.05;
  SOLIDS_SETTLING_RATE(1) = 1.0 / DAY;
  SOLIDS_SETTLING_RATE(2) = 3.0 / DAY;
  FE_SETTLING_RATE(1) = 2.0 / DAY;
  DO_LIMIT = 0.5;
  KineticsBranch::each_cell([](int k, int i) {
    DO_CONCENTRATION(k, i) = 9.5;
    FE_CONCENTRATION(k, i) = 0.4 * k;
    SUSPENDED_SOLIDS_CONCENTRATION(k, i, 1) = 2.0 * k;
    SUSPENDED_SOLIDS_CONCENTRATION(k, i, 2) = 1.0 * k;
    TISS(k, i) = 3.0 * k;
  });
  FLUX_TISS_SETTLING_OUT(1, 2) = 0.0;
  rates();
  for (int k = 2; k <= 4; ++k) {
    // Sorbed on solids, sorbed on iron and dissolved add up: the dissolved
    // part is (1 + Kp Fe (oxic - 1)) / (1 + Kp TISS + Kp Fe oxic).
    const double kp = 0.05, fe = 0.4 * k, tiss = 3.0 * k, ox = 9.5 / 10.0;
    const double dissolved = 1.0 - PO4_SOLIDS_SORPTION_FACTOR(k, 2) - PO4_IRON_SORBED_FRACTION(k, 2);
    EXPECT_NEAR(dissolved, (1.0 + kp * fe * (ox - 1.0)) / (1.0 + kp * tiss + kp * fe * ox), 1e-15);
    // What settles out of the cell above settles into this one.
    EXPECT_EQ(FLUX_TISS_SETTLING_IN(k, 2), FLUX_TISS_SETTLING_OUT(k - 1, 2));
    const double per_solids = kp / (1.0 + kp * tiss + kp * fe * ox);
    const double out = (per_solids * 2.0 * k / DAY + per_solids * 3.0 * k / DAY +
                        2.0 / DAY * kp * fe / (1.0 + kp * tiss + kp * fe * ox)) *
                       CELL_WIDTH(k, 2) / CELL_AREA(k, 2) * ox;
    EXPECT_NEAR(FLUX_TISS_SETTLING_OUT(k, 2), out, 1e-13 * out);
  }
}

TEST(CbodDecay, FollowsThetaForTheGroupsThatAreOn) {
  KineticsBranch b(1, 1.0, {10.0, 10.0}, 1000.0, {.cbod = 2});
  T1(2, 2) = 25.0;
  T1(3, 2) = 20.0;
  DO_CONCENTRATION(2, 2) = DO_CONCENTRATION(3, 2) = 8.0;
  CBOD_GROUP_ON(1) = true;
  CBOD_DECAY_CONSTANT(1) = 0.25 / DAY;
  CBOD_TEMPERATURE_COEFFICIENT(1) = 1.047;
  // Group 2 is declared but off, with blank cards: 0^(T - 20) below 20 deg C
  // would be infinite; it is not computed.
  rates();
  EXPECT_NEAR(CBOD_DECAY_RATE(2, 2, 1) / CBOD_DECAY_CONSTANT(1), 1.25815, 5e-6);
  EXPECT_EQ(CBOD_DECAY_RATE(3, 2, 1), CBOD_DECAY_CONSTANT(1));
  T1(2, 2) = 10.0;
  rates();
  EXPECT_EQ(CBOD_DECAY_RATE(2, 2, 2), 0.0);
}

TEST(OrganicRatios, TakeThePoolsOwnContentWhereItIsSimulated) {
  KineticsBranch b(1, 1.0, {10.0});
  ORGANIC_P_FRACTION(1) = 0.005;
  ORGANIC_N_FRACTION(1) = 0.08;
  LDOM_CONCENTRATION(2, 2) = 2.0;
  LPOM_CONCENTRATION(2, 2) = 4.0;
  RDOM_CONCENTRATION(2, 2) = 0.0;
  LDOM_P_CONCENTRATION(2, 2) = 0.02;
  LPOM_N_CONCENTRATION(2, 2) = 0.6;
  RDOM_P_CONCENTRATION(2, 2) = 0.3;
  RPOM_P_CONCENTRATION(2, 2) = 0.3;
  KineticsBranch::switch_on(LDOM_P_INDEX);
  KineticsBranch::switch_on(LPOM_N_INDEX);
  KineticsBranch::switch_on(RDOM_P_INDEX);  // on, but its pool is empty
  rates();
  EXPECT_EQ(LDOM_P_RATIO(2, 2), 0.02 / 2.0);
  EXPECT_EQ(LPOM_N_RATIO(2, 2), 0.6 / 4.0);
  EXPECT_EQ(RDOM_P_RATIO(2, 2), 0.005);
  EXPECT_EQ(RPOM_P_RATIO(2, 2), 0.005);  // its P is not simulated
  EXPECT_EQ(LPOM_P_RATIO(2, 2), 0.005);
  EXPECT_EQ(LDOM_N_RATIO(2, 2), 0.08);
}

}  // namespace
}  // namespace tv
