// Phosphate, ammonium and nitrate: the ammonium preference, the split of a
// group's nitrogen uptake between the two species, the sediment strip of the
// nitrate uptake, and the CBOD decay kept for the flux tables.
#include <gtest/gtest.h>

#include "kinetics/ammonium_kinetics.h"
#include "kinetics/cbod_kinetics.h"
#include "kinetics/cbod_p_kinetics.h"
#include "kinetics/nitrate_kinetics.h"
#include "kinetics/phosphate_kinetics.h"
#include "water_quality_box.h"

namespace tv {
namespace {

using namespace tv::testing;

TEST(AmmoniumPreference, TwoTermAndSimpleForms) {
  EXPECT_NEAR(ammonium_preference(2, 0.05, 0.1, 0.5), 0.621212, 5e-7);
  EXPECT_NEAR(ammonium_preference(1, 0.05, 0.1, 0.5), 0.166667, 5e-7);
  EXPECT_EQ(ammonium_preference(0, 0.05, 0.0, 0.0), 0.0);
  EXPECT_NEAR(ammonium_preference(1, 0.05, 0.3, 0.0), 1.0, 1e-15);
  EXPECT_NEAR(ammonium_preference(2, 0.05, 0.3, 0.0), 1.0, 1e-15);
}

// Every cell's ammonium and nitrate uptakes add up to the group's whole
// nitrogen uptake, for both forms, with either species used up.
TEST(AmmoniumPreference, UptakesAddUpToTheWholeNitrogenUptake) {
  WaterQualityBox box({.segments = 3, .layers = 2, .algae = 2});
  ALGAL_N_HALF_SATURATION(1) = ALGAL_N_HALF_SATURATION(2) = 0.014;
  ALGAL_N_FRACTION(1) = 0.08;
  ALGAL_N_FRACTION(2) = 0.06;
  ALGAL_AMMONIUM_PREFERENCE_HALF_SATURATION(1) = ALGAL_AMMONIUM_PREFERENCE_HALF_SATURATION(2) = 0.05;
  const double nh4[] = {0.1, 0.0, 0.4, 0.0, 0.02, 1.0}, no3[] = {0.5, 0.3, 0.0, 0.0, 2.0, 1.0};
  int n = 0;
  box.each_cell([&](int k, int i) {
    NH4_CONCENTRATION(k, i) = nh4[n];
    NO3_CONCENTRATION(k, i) = no3[n++];
    for (int g = 1; g <= 2; ++g) {
      ALGAE_CONCENTRATION(k, i, g) = 1.0 + g;
      CELL_ALGAL_GROWTH_RATE(k, i, g) = 1e-5 * g;
    }
  });
  for (int option : {1, 2}) {
    ALGAL_NH4_PREFERENCE_OPTION(1) = option;
    ALGAL_NH4_PREFERENCE_OPTION(2) = 3 - option;
    AMMONIUM_KINETICS();
    NITRATE_KINETICS();
    box.each_cell([&](int k, int i) {
      const double whole = 1e-5 * 2.0 * 0.08 + 2e-5 * 3.0 * 0.06;
      EXPECT_NEAR(FLUX_NH4_ALGAL_GROWTH(k, i) + FLUX_NO3_ALGAL_GROWTH(k, i), whole, 1e-15 * whole) << k << " " << i;
    });
  }
}

// A group without a nitrogen limitation takes no nitrogen yet respires it,
// even under the two-term form with nothing to weigh (no 0/0).
TEST(AmmoniumKinetics, NoNitrogenLimitNoUptake) {
  WaterQualityBox box({.algae = 1});
  ALGAL_N_HALF_SATURATION(1) = 0.0;
  ALGAL_NH4_PREFERENCE_OPTION(1) = 2;
  ALGAL_AMMONIUM_PREFERENCE_HALF_SATURATION(1) = 0.0;
  ALGAL_N_FRACTION(1) = 0.08;
  ALGAE_CONCENTRATION(2, 2, 1) = 1.0;
  CELL_ALGAL_GROWTH_RATE(2, 2, 1) = 2e-5;
  CELL_ALGAL_RESPIRATION_RATE(2, 2, 1) = 1e-6;
  AMMONIUM_KINETICS();
  NITRATE_KINETICS();
  EXPECT_EQ(FLUX_NH4_ALGAL_GROWTH(2, 2), 0.0);
  EXPECT_EQ(FLUX_NO3_ALGAL_GROWTH(2, 2), 0.0);
  EXPECT_EQ(FLUX_NH4_ALGAL_RESPIRATION(2, 2), 1e-6 * 1.0 * 0.08);
  EXPECT_EQ(NH4_SOURCE_SINK(2, 2), 1e-6 * 1.0 * 0.08);
}

// The nitrate uptake of the sediment acts on the strip of bottom beside each
// cell: the whole width in the bottom cell, the width difference above it,
// which adds nitrate where the layer below is wider.
TEST(NitrateKinetics, SedimentUptakeOverTheBottomStrip) {
  WaterQualityBox box({.layers = 3});
  CELL_WIDTH(2, 2) = 10.0;
  CELL_WIDTH(3, 2) = 12.0;
  CELL_WIDTH(4, 2) = 5.0;
  NO3_SEDIMENT_UPTAKE_RATE(1) = 0.1 / 86400.0;
  box.each_cell([](int k, int i) { NO3_CONCENTRATION(k, i) = 2.0; });
  DENITRIFICATION_TEMP_FACTOR(4, 2) = 0.5;
  NITRATE_KINETICS();
  const double r = 2.0 * 0.1 / 86400.0;
  EXPECT_EQ(FLUX_NO3_SEDIMENT_UPTAKE(2, 2), r * -2.0 / CELL_AREA(2, 2));
  EXPECT_EQ(FLUX_NO3_SEDIMENT_UPTAKE(3, 2), r * 7.0 / CELL_AREA(3, 2));
  EXPECT_EQ(FLUX_NO3_SEDIMENT_UPTAKE(4, 2), r * 0.5 * 5.0 / CELL_AREA(4, 2));
  EXPECT_GT(NO3_SOURCE_SINK(2, 2), 0.0);
}

// Slot 54 holds the decay of the oxygen demand of the groups that are on,
// cleared with the settling slot at the first group of the pass; their
// phosphorus decays at the same rate into phosphate.
TEST(CbodKinetics, DecaySlotSettlingAndReleasedPhosphate) {
  WaterQualityBox box({.layers = 2, .cbod = 3});
  CBOD_GROUP_ON(1) = false;
  WaterQualityBox::activate({CBOD_INDEX(2), CBOD_INDEX(3), CBOD_P_INDEX(2), CBOD_P_INDEX(3), PO4_INDEX});
  CBOD_SETTLING_RATE(2) = 1.0 / 86400.0;
  CBOD_SETTLING_RATE(3) = -0.5 / 86400.0;
  box.each_cell([](int k, int i) {
    for (int g = 1; g <= 3; ++g) {
      CBOD_DECAY_RATE(k, i, g) = 1e-6 * g;
      CBOD_CONCENTRATION(k, i, g) = 2.0 * k;
      CBOD_P_CONCENTRATION(k, i, g) = 0.01 * k;
    }
  });
  for (int pass = 0; pass < 2; ++pass) {  // a second pass starts from zero
    for (int g = 2; g <= 3; ++g) {
      CBOD_KINETICS(g);
      CBOD_P_KINETICS(g);
    }
    PHOSPHATE_KINETICS();
    box.each_cell([](int k, int i) {
      EXPECT_EQ(FLUX_CBOD_DECAY(k, i), 2e-6 * 2.0 * k + 3e-6 * 2.0 * k);
      double settling = 0.0;
      for (int g = 2; g <= 3; ++g) {
        const double s = CBOD_SETTLING_RATE(g) * (CBOD_CONCENTRATION(k - 1, i, g) - CBOD_CONCENTRATION(k, i, g)) *
                         CELL_WIDTH(k, i) / CELL_AREA(k, i);
        settling += s;
        EXPECT_EQ(CBOD_SOURCE_SINK(k, i, g), -CBOD_DECAY_RATE(k, i, g) * CBOD_CONCENTRATION(k, i, g) + s);
      }
      EXPECT_EQ(FLUX_CBOD_SETTLING(k, i), settling);
      EXPECT_NEAR(PO4_SOURCE_SINK(k, i), 2e-6 * 0.01 * k + 3e-6 * 0.01 * k, 1e-21);
    });
  }
  // The surface cell only loses to sinking: nothing lies above it.
  EXPECT_LT(CBOD_SOURCE_SINK(2, 2, 2), -CBOD_DECAY_RATE(2, 2, 2) * CBOD_CONCENTRATION(2, 2, 2));
}

}  // namespace
}  // namespace tv
