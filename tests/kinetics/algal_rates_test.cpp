// The algal pass: light as the layer average of Steele's function, the
// nutrient limits, growth limited by the smallest factor, darkness, the
// settling rules, and the algal source/sink built from these rates.
#include <gtest/gtest.h>

#include <cmath>

#include "kinetics/algae_kinetics.h"
#include "kinetics/algal_pass.h"
#include "kinetics/kinetics.h"
#include "water_quality_box.h"

namespace tv {
namespace {

using namespace tv::testing;

// One group growing 2 per day under 300 W/m^2 of which 45 % is absorbed at
// the surface, saturating at 100 W/m^2; a top layer 1 m thick with EXT 0.5 /m.
// The temperature multiplier at 15 deg C of the curve 5, 25, 30, 35 deg C /
// 0.1, 0.99, 0.99, 0.1 is set as the kinetics unit computes it.
void one_group(double po4) {
  ALGAL_GROWTH_RATE(1) = 2.0 / 86400.0;
  ALGAL_RESPIRATION_RATE(1) = 0.04 / 86400.0;
  ALGAL_EXCRETION_RATE(1) = 0.04 / 86400.0;
  ALGAL_MORTALITY_RATE(1) = 0.1 / 86400.0;
  ALGAL_LIGHT_SATURATION(1) = 100.0;
  ALGAL_P_HALF_SATURATION(1) = 0.003;
  ALGAL_N_HALF_SATURATION(1) = 0.014;
  SRON(1) = 300.0;
  SURFACE_ABSORBED_FRACTION(1) = 0.45;
  EXT.fill(0.5);
  ALGAL_TEMP_FACTOR.fill(0.768338);
  PO4_CONCENTRATION(2, 2) = po4;
  NH4_CONCENTRATION(2, 2) = 0.2;
  NO3_CONCENTRATION(2, 2) = 0.3;
}

TEST(AlgalPass, LimitsOfTheWorkedExample) {
  WaterQualityBox box({.algae = 1});
  one_group(0.01);
  ALGAL_PASS();
  EXPECT_NEAR(ALGAL_LIGHT_LIMITATION(2, 2, 1), 0.954358, 5e-7);
  EXPECT_NEAR(ALGAL_PHOSPHORUS_LIMITATION(2, 2, 1), 0.769231, 5e-7);
  EXPECT_NEAR(ALGAL_NITROGEN_LIMITATION(2, 2, 1), 0.972763, 5e-7);
  EXPECT_EQ(ALGAL_SILICA_LIMITATION(2, 2, 1), 1.0);  // no silica limit: the stored factor
  EXPECT_NEAR(CELL_ALGAL_GROWTH_RATE(2, 2, 1) * 86400.0, 1.18206, 5e-6);
  // Scarcer phosphate limits harder.
  PO4_CONCENTRATION(2, 2) = 0.002;
  ALGAL_PASS();
  EXPECT_NEAR(CELL_ALGAL_GROWTH_RATE(2, 2, 1) * 86400.0, 0.614670, 5e-7);
  // Excretion grows where light falls short, capped by growth.
  EXPECT_NEAR(CELL_ALGAL_EXCRETION_RATE(2, 2, 1), (1.0 - 0.954358) * 0.04 / 86400.0 * 0.768338, 1e-12);
  // A half-saturation of 0 leaves the factor it had.
  ALGAL_P_HALF_SATURATION(1) = 0.0;
  PO4_CONCENTRATION(2, 2) = 5.0;
  ALGAL_PASS();
  EXPECT_NEAR(ALGAL_PHOSPHORUS_LIMITATION(2, 2, 1), 0.4, 1e-15);
}

// The temperature multipliers of the kinetics unit drive the algal rates:
// growth at 15 deg C and mortality in hot water.
TEST(AlgalPass, TemperatureOfTheCurveSetsGrowthAndMortality) {
  WaterQualityBox box({.algae = 1});
  one_group(0.01);
  ALGAL_T1(1) = 5.0;
  ALGAL_T2(1) = 25.0;
  ALGAL_T3(1) = 30.0;
  ALGAL_T4(1) = 35.0;
  ALGAL_K1(1) = 0.1;
  ALGAL_K2(1) = ALGAL_K3(1) = 0.99;
  ALGAL_K4(1) = 0.1;
  T1(2, 2) = 15.0;
  KINETICS();
  EXPECT_NEAR(ALGAL_TEMP_FACTOR(2, 2, 1), 0.768338, 5e-7);
  ALGAL_PASS();
  EXPECT_NEAR(CELL_ALGAL_GROWTH_RATE(2, 2, 1) * 86400.0, 1.18206, 5e-6);
  T1(2, 2) = 35.0;
  KINETICS();
  ALGAL_PASS();
  EXPECT_NEAR(CELL_ALGAL_MORTALITY_RATE(2, 2, 1) / ALGAL_MORTALITY_RATE(1), 1.89966, 5e-6);
}

TEST(AlgalPass, DarknessStopsGrowthAndExcretion) {
  WaterQualityBox box({.layers = 3, .algae = 1});
  one_group(0.01);
  for (int dark = 0; dark < 2; ++dark) {
    SRON(1) = dark == 0 ? 0.0 : 300.0;
    SHADE(2) = dark == 0 ? 1.0 : 0.0;
    ALGAL_PASS();
    for (int k = 2; k <= 4; ++k) {
      EXPECT_EQ(ALGAL_LIGHT_LIMITATION(k, 2, 1), 0.0);
      EXPECT_EQ(CELL_ALGAL_GROWTH_RATE(k, 2, 1), 0.0);
      EXPECT_EQ(CELL_ALGAL_EXCRETION_RATE(k, 2, 1), 0.0);
      EXPECT_GT(CELL_ALGAL_RESPIRATION_RATE(k, 2, 1), 0.0);
    }
  }
}

// Steele's function averaged over the layer by Simpson's rule.
double steele_average(double top, double k, double h) {
  const int n = 20000;
  double s = 0.0;
  for (int j = 0; j <= n; ++j) {
    const double l = top * std::exp(-k * h * j / n);
    s += (j == 0 || j == n ? 1.0 : j % 2 ? 4.0 : 2.0) * l * std::exp(1.0 - l);
  }
  return s / (3.0 * n);
}

TEST(AlgalPass, LightFactorIsTheLayerAverageOfSteelesFunction) {
  WaterQualityBox box({.layers = 3, .algae = 1});
  one_group(0.01);
  ALGAL_LIGHT_SATURATION(1) = 165.0;  // L0 / Ls = 1
  H2(3, 2) = 0.25;
  H2(4, 2) = 3.0;
  EXT(4, 2) = 1.5;
  ALGAL_PASS();
  EXPECT_NEAR(ALGAL_LIGHT_LIMITATION(2, 2, 1), 0.964228, 5e-7);
  double top = 1.0;
  for (int k = 2; k <= 4; ++k) {
    const double expected = steele_average(top, EXT(k, 2), H2(k, 2));
    EXPECT_NEAR(ALGAL_LIGHT_LIMITATION(k, 2, 1), expected, 1e-6 * expected) << k;
    top *= std::exp(-EXT(k, 2) * H2(k, 2));
  }
  // Clear water: the factor of the top light, as a vanishing extinction gives.
  ALGAL_LIGHT_SATURATION(1) = 55.0;  // Lt = 3
  EXT.fill(0.0);
  ALGAL_PASS();
  EXPECT_NEAR(ALGAL_LIGHT_LIMITATION(2, 2, 1), 0.406006, 5e-7);
  EXT.fill(1e-7);
  ALGAL_PASS();
  const double thin = ALGAL_LIGHT_LIMITATION(2, 2, 1);
  EXT.fill(0.0);
  ALGAL_PASS();
  EXPECT_NEAR(ALGAL_LIGHT_LIMITATION(2, 2, 1), thin, 1e-6 * thin);
}

TEST(AlgalPass, SettlingBetweenLayers) {
  WaterQualityBox box({.segments = 2, .layers = 3, .algae = 1});
  one_group(0.01);
  KBOT(3) = 2;  // a one-layer column
  CELL_WIDTH(3, 2) = 8.0;
  CELL_WIDTH(4, 2) = 6.0;
  box.each_cell([](int k, int i) { ALGAE_CONCENTRATION(k, i, 1) = 1.0 + k; });
  const double w = 0.5 / 86400.0;
  auto area = [](int k, int i) { return CELL_AREA(k, i); };

  ALGAL_SETTLING_RATE(1) = w;  // sinking
  ALGAL_PASS();
  EXPECT_EQ(ALGAL_RATE_5(2, 2, 1), -w * 3.0 * 10.0 / area(2, 2));
  EXPECT_EQ(ALGAL_RATE_5(3, 2, 1), w * (3.0 - 4.0) * 8.0 / area(3, 2));
  EXPECT_EQ(ALGAL_RATE_5(4, 2, 1), w * (4.0 - 5.0) * 6.0 / area(4, 2));
  BRANCH_SLOPE(1) = 0.001;  // a sloping branch keeps its sinking algae
  ALGAL_PASS();
  box.each_cell([](int k, int i) { EXPECT_EQ(ALGAL_RATE_5(k, i, 1), 0.0); });

  ALGAL_SETTLING_RATE(1) = -w;  // rising, slope or not
  ALGAL_PASS();
  EXPECT_EQ(ALGAL_RATE_5(2, 2, 1), w * 4.0 * 8.0 * 100.0 / CELL_VOLUME(2, 2));
  EXPECT_EQ(ALGAL_RATE_5(3, 2, 1), w * (5.0 * 6.0 - 4.0 * 8.0) / area(3, 2));
  EXPECT_EQ(ALGAL_RATE_5(4, 2, 1), -w * 5.0 * 6.0 / area(4, 2));
  EXPECT_EQ(ALGAL_RATE_5(2, 3, 1), -w * 3.0 * 10.0 / area(2, 3));  // the bottom rule in a one-layer column
}

TEST(AlgaeKinetics, NetGrowthSettlingAndGrazing) {
  WaterQualityBox box({.layers = 2, .algae = 2, .zooplankton = 2});
  box.each_cell([](int k, int i) {
    for (int g = 1; g <= 2; ++g) {
      ALGAE_CONCENTRATION(k, i, g) = 2.0;
      CELL_ALGAL_GROWTH_RATE(k, i, g) = 4e-5;
      CELL_ALGAL_EXCRETION_RATE(k, i, g) = 1e-5;
      CELL_ALGAL_MORTALITY_RATE(k, i, g) = 2e-5;
      CELL_ALGAL_RESPIRATION_RATE(k, i, g) = 1e-5;  // the four rates cancel
      ALGAL_RATE_5(k, i, g) = -3e-6;
      ZOOPLANKTON_ALGAE_GRAZING(k, i, g, 1) = 1e-6;
      ZOOPLANKTON_ALGAE_GRAZING(k, i, g, 2) = 2e-6;
    }
  });
  ALGAE_SOURCE_SINK(2, 2, 2) = 7.0;
  for (bool zooplankton : {false, true}) {
    ZOOPLANKTON_ON = zooplankton;
    ALGAE_KINETICS(1);
    box.each_cell([&](int k, int i) {
      EXPECT_EQ(ALGAE_GRAZING_LOSS(k, i, 1), zooplankton ? 3e-6 : 0.0);
      EXPECT_NEAR(ALGAE_SOURCE_SINK(k, i, 1), -3e-6 - (zooplankton ? 3e-6 : 0.0), 1e-18);
    });
    EXPECT_EQ(ALGAE_SOURCE_SINK(2, 2, 2), 7.0);  // another group's term is kept
  }
  ZOOPLANKTON_ON = false;
}

}  // namespace
}  // namespace tv
