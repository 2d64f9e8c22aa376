// Dissolved oxygen: a box of water returns to saturation at the rate of its
// reaeration law, loses oxygen when supersaturated, exchanges nothing under
// ice; the consuming terms come from their own fluxes, once each.
#include <gtest/gtest.h>

#include <cmath>

#include "kinetics/dissolved_oxygen_kinetics.h"
#include "numerics/do_saturation.h"
#include "water_quality_box.h"

namespace tv {
namespace {

using namespace tv::testing;

// A one-layer ice-free box 2 m deep at 20 deg C under lake equation 1 at
// 5 m/s measured at 10 m: KL = 4.32 m/day.
void lake_box() {
  REAERATION_TYPE(1) = "    LAKE";
  REAERATION_EQUATION(1) = 1;
  WIND_SPEED_10M(2) = 5.0;
  ORGANIC_MATTER_OXYGEN_RATIO(1) = 1.4;
  NITRIFICATION_OXYGEN_RATIO(1) = 4.57;
}

TEST(DissolvedOxygen, ReaerationOfABoxFollowsTheContinuousSolution) {
  WaterQualityBox box({.h = 2.0, .b = 10.0});
  lake_box();
  DO_CONCENTRATION(2, 2) = 5.0;
  // One day of 60 s steps, the kinetic term applied as the transport does.
  for (int n = 0; n < 1440; ++n) {
    DISSOLVED_OXYGEN_KINETICS();
    DO_CONCENTRATION(2, 2) += 60.0 * DO_SOURCE_SINK(2, 2);
  }
  const double cs = DO_SATURATION(20.0, 0.0, 1.0, false);
  const double continuous = cs - (cs - 5.0) * std::exp(-4.32 / 2.0);
  EXPECT_NEAR(continuous, 8.62305, 5e-5);
  EXPECT_NEAR(DO_CONCENTRATION(2, 2), 8.62381, 5e-5);
  EXPECT_NEAR(DO_CONCENTRATION(2, 2), continuous, 0.001);
  EXPECT_EQ(SEGMENT_REAERATION_COEFFICIENT(2), 4.32 / 86400.0);
}

TEST(DissolvedOxygen, SupersaturatedWaterDegassesAndIceStopsTheExchange) {
  WaterQualityBox box({.segments = 3, .layers = 2, .h = 2.0});
  lake_box();
  // Segment 4 has no active cell: no surface cell to exchange through.
  KBOT(4) = 1;
  for (int k = 1; k <= NLAYERS; ++k) CELL_WIDTH(k, 4) = CELL_AREA(k, 4) = 0.0;
  FLUX_DO_REAERATION(2, 4) = 9.0;
  const double cs = DO_SATURATION(20.0, 0.0, 1.0, false);
  box.each_cell([&](int k, int i) { DO_CONCENTRATION(k, i) = cs + 3.0; });
  ICE_COVERED(3) = true;
  SEGMENT_REAERATION_COEFFICIENT(3) = 1.234e-5;  // the last ice-free step's
  FLUX_DO_REAERATION(2, 3) = 9.0;
  DISSOLVED_OXYGEN_KINETICS();
  // Open water: a loss of KL × excess / thickness in the surface cell alone.
  EXPECT_NEAR(FLUX_DO_REAERATION(2, 2), -3.0 * 4.32 / 86400.0 / 2.0, 1e-18);
  EXPECT_EQ(DO_SOURCE_SINK(2, 2), FLUX_DO_REAERATION(2, 2));
  EXPECT_EQ(DO_SOURCE_SINK(3, 2), 0.0);
  // Under ice: nothing exchanged, the coefficient kept.
  EXPECT_EQ(FLUX_DO_REAERATION(2, 3), 0.0);
  EXPECT_EQ(DO_SOURCE_SINK(2, 3), 0.0);
  EXPECT_EQ(SEGMENT_REAERATION_COEFFICIENT(3), 1.234e-5);
  EXPECT_EQ(FLUX_DO_REAERATION(2, 4), 0.0);
  EXPECT_EQ(DO_SOURCE_SINK(2, 4), 0.0);
}

TEST(DissolvedOxygen, ConsumersEnterOnceAndSodNeedsOxygen) {
  WaterQualityBox box({.layers = 2, .algae = 1, .cbod = 2});
  lake_box();
  ICE_COVERED(2) = true;
  CBOD_GROUP_ON(2) = false;  // an inactive group adds nothing
  CBOD_OXYGEN_RATIO(1) = 1.2;
  CBOD_OXYGEN_RATIO(2) = 7.0;
  ALGAL_GROWTH_OXYGEN_RATIO(1) = 1.4;
  ALGAL_RESPIRATION_OXYGEN_RATIO(1) = 1.1;
  box.each_cell([](int k, int i) {
    CBOD_DECAY_RATE(k, i, 1) = CBOD_DECAY_RATE(k, i, 2) = 1e-6;
    CBOD_CONCENTRATION(k, i, 1) = CBOD_CONCENTRATION(k, i, 2) = 3.0;
    ALGAE_CONCENTRATION(k, i, 1) = 2.0;
    CELL_ALGAL_GROWTH_RATE(k, i, 1) = 2e-5;
    CELL_ALGAL_RESPIRATION_RATE(k, i, 1) = 1e-6;
    FLUX_LDOM_DECAY(k, i) = 1e-6;
    FLUX_RPOM_DECAY(k, i) = 2e-6;
    FLUX_NH4_NITRIFICATION(k, i) = 1e-7;
    FLUX_SEDIMENT_DECAY(k, i) = 3e-7;
    FLUX_SOD_DECAY(k, i) = 4e-6;
    DO_CONCENTRATION(k, i) = 6.0;
  });
  OXIC_SWITCH(3, 2) = 0.0;  // the lower cell has no oxygen
  DISSOLVED_OXYGEN_KINETICS();
  for (int k = 2; k <= 3; ++k) {
    const double cbod = 1.2 * 1e-6 * 3.0;
    EXPECT_EQ(FLUX_DO_CBOD_UPTAKE(k, 2), cbod);
    EXPECT_EQ(FLUX_DO_OM_DECAY(k, 2), 2e-6 * 1.4 + 1e-6 * 1.4 + cbod);
    const double sod = k == 2 ? 4e-6 : 0.0;
    EXPECT_EQ(FLUX_DO_SOD_UPTAKE(k, 2), sod);
    const double expected = 2e-5 * 2.0 * 1.4 - 1e-6 * 2.0 * 1.1 - FLUX_DO_OM_DECAY(k, 2) - 1e-7 * 4.57 - sod -
                            3e-7 * 1.4;
    EXPECT_NEAR(DO_SOURCE_SINK(k, 2), expected, 1e-20) << k;
  }
}

}  // namespace
}  // namespace tv
