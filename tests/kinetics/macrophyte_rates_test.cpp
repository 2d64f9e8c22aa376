// The macrophyte pass of the kinetic rates and the vegetation drag on the flat
// grid: light down a plant column, the nutrient and carbon factors, growth as
// temperature x maximum rate x the smallest factor, and the effective Manning
// coefficient of a cell with plants.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

#include "kinetics/macrophyte_friction.h"
#include "kinetics/macrophyte_pass.h"
#include "plants_fixture.h"

namespace tv {
namespace {

using namespace tv::testing;

constexpr double DAY = 86400.0;
constexpr int SEG = 2;

// 100 W/m^2 into the water, one group with light saturation 50 W/m^2, oxic
// water, temperature multipliers 1.
void lit_column(double extinction) {
  SRON(1) = 100.0;
  SHADE(SEG) = 1.0;
  SURFACE_ABSORBED_FRACTION(1) = 0.0;
  MACROPHYTE_LIGHT_SATURATION(1) = 50.0;
  MACROPHYTE_GROWTH_RATE(1) = 0.3 / DAY;
  MACROPHYTE_RESPIRATION_RATE(1) = 0.05 / DAY;
  MACROPHYTE_MORTALITY_RATE(1) = 0.02 / DAY;
  MACROPHYTE_COLUMN_AT_SURFACE(SEG) = true;
  MACROPHYTE_PHOSPHORUS_LIMIT.fill(1.0);
  MACROPHYTE_NITROGEN_LIMIT.fill(1.0);
  MACROPHYTE_CARBON_LIMIT.fill(1.0);
  for (int k = KT; k <= KBOT(SEG); ++k) {
    H2(k, SEG) = 1.0;
    OXIC_SWITCH(k, SEG) = 1.0;
    MACROPHYTE_TEMP_FACTOR(k, SEG, 1) = 1.0;
    MACROPHYTE_TEMP_RISE_FACTOR(k, SEG, 1) = 1.0;
    MACROPHYTE_TEMP_FALL_FACTOR(k, SEG, 1) = 1.0;
    for (int l = 1; l <= NLAYERS; ++l) COLUMN_LIGHT_EXTINCTION(l, k, SEG) = extinction;
  }
}

TEST(MacrophytePass, LightFollowsEachColumnDownThroughItsCells) {
  PlantGrid grid;
  lit_column(0.5);
  MACROPHYTE_PASS();
  const int kt = KT, kb = KBOT(SEG);
  // 100 W/m^2 at the top, k h = 0.5: 60.6531 at the bottom, the exact mean
  // 78.6939 of the profile and the factor 78.6939 / (78.6939 + 50).
  for (int l = KTI(SEG); l <= kb; ++l) EXPECT_NEAR(MACROPHYTE_LIGHT_LIMIT(l, kt, SEG, 1), 0.611481, 5e-7) << l;
  const double mean = (100.0 - 100.0 * std::exp(-0.5)) / 0.5;
  EXPECT_NEAR(mean, 78.6939, 5e-5);
  // Each layer starts from the light that left the same column above: a
  // column rooted in layer l crosses the layers kt .. max(l, kt) and leaves
  // its last cell with 100 exp(-0.5) per layer crossed, and the light factor
  // of that cell comes from the light entering it.
  ASSERT_GT(kb, kt);
  for (int l = KTI(SEG); l <= kb; ++l) {
    const int last = std::max(l, kt);
    double top = 100.0;
    for (int k = kt; k < last; ++k) top = top * std::exp(-0.5);
    EXPECT_DOUBLE_EQ(MACROPHYTE_COLUMN_LIGHT(l, SEG), top * std::exp(-0.5)) << l;
    const double m = (top - top * std::exp(-0.5)) / 0.5;
    EXPECT_DOUBLE_EQ(MACROPHYTE_LIGHT_LIMIT(l, last, SEG, 1), m / (m + 50.0)) << l;
  }
  EXPECT_NEAR(MACROPHYTE_COLUMN_LIGHT(kt, SEG), 60.6531, 5e-5);
  // Growth is temperature x maximum rate x the smallest factor (the light here).
  EXPECT_EQ(MACROPHYTE_GROWTH(kb, kt, SEG, 1), 1.0 * (0.3 / DAY) * MACROPHYTE_LIGHT_LIMIT(kb, kt, SEG, 1));
  EXPECT_EQ(MACROPHYTE_RESPIRATION(kt, SEG, 1), 0.05 / DAY);
  EXPECT_EQ(MACROPHYTE_MORTALITY(kb, SEG, 1), 0.02 / DAY);
}

TEST(MacrophytePass, ClearWaterGivesTheTopLightAsTheMean) {
  PlantGrid grid;
  lit_column(0.0);
  MACROPHYTE_PASS();
  for (int k = KT; k <= KBOT(SEG); ++k) EXPECT_DOUBLE_EQ(MACROPHYTE_LIGHT_LIMIT(KBOT(SEG), k, SEG, 1), 100.0 / 150.0);
}

// The layer factors: nitrogen from ammonium alone; a sediment fraction of 1 or
// more gives exactly 1; the smallest factor limits growth.
TEST(MacrophytePass, NutrientFactorsAndTheLimitOfGrowth) {
  struct Case {
    double po4, nh4, no3, co2, sediment_p, sediment_n;
    double p, n, c;
  };
  const Case cases[] = {
      {0.05, 0.05, 10.0, 2.0, 0.0, 0.0, 0.05 / 0.1, 0.5, 2.0 / 3.0},  // NH4 at its half-saturation
      {0.05, 0.05, 0.0, 2.0, 0.0, 0.0, 0.05 / 0.1, 0.5, 2.0 / 3.0},   // whatever the nitrate
      {0.0, 0.0, 1.0, 2.0, 1.0, 1.5, 1.0, 1.0, 2.0 / 3.0},            // all from the sediment
      {0.0, 0.05, 1.0, 0.0, 0.0, 0.0, 0.0, 0.5, 0.0},                 // no phosphate, no CO2
  };
  for (const Case& c : cases) {
    PlantGrid grid;
    lit_column(0.5);
    MACROPHYTE_P_HALF_SATURATION(1) = 0.05;
    MACROPHYTE_N_HALF_SATURATION(1) = 0.05;
    MACROPHYTE_C_HALF_SATURATION(1) = 1.0;
    MACROPHYTE_SEDIMENT_P_FRACTION(1) = c.sediment_p;
    MACROPHYTE_SEDIMENT_N_FRACTION(1) = c.sediment_n;
    const int kt = KT, kb = KBOT(SEG);
    for (int k = kt; k <= kb; ++k) {
      PO4_CONCENTRATION(k, SEG) = c.po4;
      NH4_CONCENTRATION(k, SEG) = c.nh4;
      NO3_CONCENTRATION(k, SEG) = c.no3;
      CO2(k, SEG) = c.co2;
      MACROPHYTE_TEMP_FACTOR(k, SEG, 1) = 0.7;
    }
    MACROPHYTE_PASS();
    for (int k = kt; k <= kb; ++k) {
      EXPECT_NEAR(MACROPHYTE_PHOSPHORUS_LIMIT(k, SEG, 1), c.p, 1e-15);
      EXPECT_NEAR(MACROPHYTE_NITROGEN_LIMIT(k, SEG, 1), c.n, 1e-15);
      EXPECT_NEAR(MACROPHYTE_CARBON_LIMIT(k, SEG, 1), c.c, 1e-15);
      const double limit = std::fmin(std::fmin(MACROPHYTE_PHOSPHORUS_LIMIT(k, SEG, 1), MACROPHYTE_NITROGEN_LIMIT(k, SEG, 1)),
                                     std::fmin(MACROPHYTE_CARBON_LIMIT(k, SEG, 1), MACROPHYTE_LIGHT_LIMIT(kb, k, SEG, 1)));
      EXPECT_EQ(MACROPHYTE_GROWTH(kb, k, SEG, 1), 0.7 * (0.3 / DAY) * limit);
    }
    if (c.sediment_p >= 1.0) {
      EXPECT_EQ(MACROPHYTE_PHOSPHORUS_LIMIT(kt, SEG, 1), 1.0);
    }
    if (c.sediment_n >= 1.0) {
      EXPECT_EQ(MACROPHYTE_NITROGEN_LIMIT(kt, SEG, 1), 1.0);
    }
  }
}

// The surface column of a segment whose surface stands less than 0.1 m above
// the floor of its layer is skipped: its values stay.
TEST(MacrophytePass, AbsentSurfaceColumnKeepsItsValues) {
  PlantGrid grid;
  lit_column(0.5);
  MACROPHYTE_COLUMN_AT_SURFACE(SEG) = false;
  const int kti = KTI(SEG);
  MACROPHYTE_LIGHT_LIMIT(kti, KT, SEG, 1) = 0.25;
  MACROPHYTE_GROWTH(kti, KT, SEG, 1) = 7.0;
  MACROPHYTE_PASS();
  EXPECT_EQ(MACROPHYTE_LIGHT_LIMIT(kti, KT, SEG, 1), 0.25);
  EXPECT_EQ(MACROPHYTE_GROWTH(kti, KT, SEG, 1), 7.0);
  EXPECT_GT(MACROPHYTE_GROWTH(kti + 1, KT, SEG, 1), 0.0);
}

// n = 0.03, R = 1 m, cell area 10 m^2, length 100 m, drag coefficient 1.
class Friction : public ::testing::Test {
 protected:
  void SetUp() override {
    CELL_AREA(K0, SEG) = 10.0;
    SEGMENT_LENGTH(SEG) = 100.0;
    for (int m = 1; m <= 2; ++m) {
      MACROPHYTE_DENSITY(m) = 1.0;
      MACROPHYTE_FRONTAL_DIVISOR(m) = 1.0;
      MACROPHYTE_FRONTAL_FACTOR(m) = 1.0;
      MACROPHYTE_DRAG_COEFFICIENT(m) = 1.0;
    }
  }
  // Frontal area a of group m in the sub-surface cell K0.
  static void area(int m, double a) { MACROPHYTE_PLANT_VOLUME(K0, SEG, m) = a; }
  static double n_eff(double n) {
    double out = -1.0;
    MACROPHYTE_FRICTION(1.0, n, out, K0, SEG);
    return out;
  }
  static constexpr int K0 = 4;
  PlantGrid grid{2, 1};
};

TEST_F(Friction, EffectiveManningCoefficientsOfThePlantDrag) {
  struct Case {
    double a, n, expected, tolerance;
  };
  for (const Case& c : {Case{17.658, 0.03, 0.03 * std::sqrt(2.0), 1e-15}, Case{17.658, 0.03, 0.0424264, 5e-8},
                        Case{10.0, 0.03, 0.0375458, 5e-8}, Case{10.0, 0.0, 0.0225762, 5e-8}}) {
    area(1, c.a);
    EXPECT_NEAR(n_eff(c.n), c.expected, c.tolerance) << c.a << " " << c.n;
  }
  // No plant area: n exactly, and no square root of anything.
  area(1, 0.0);
  EXPECT_EQ(n_eff(0.03), 0.03);
  EXPECT_EQ(n_eff(0.0), 0.0);
  // Plants without drag leave the bed's coefficient.
  area(1, 10.0);
  MACROPHYTE_DRAG_COEFFICIENT(1) = 0.0;
  EXPECT_EQ(n_eff(0.03), 0.03);
  EXPECT_EQ(MACROPHYTE_FRONTAL_AREA(1), 10.0);
}

TEST_F(Friction, TwoGroupsActAsTheirAreaWeightedDragCoefficient) {
  area(1, 5.0);
  area(2, 5.0);
  MACROPHYTE_DRAG_COEFFICIENT(1) = 1.0;
  MACROPHYTE_DRAG_COEFFICIENT(2) = 3.0;
  const double two = n_eff(0.03);
  area(1, 10.0);
  area(2, 0.0);
  MACROPHYTE_DRAG_COEFFICIENT(1) = 2.0;
  EXPECT_DOUBLE_EQ(n_eff(0.03), two);
  // The surface cell reads the surface-cell plant volume, whatever its layers.
  MACROPHYTE_SURFACE_PLANT_VOLUME(SEG, 1) = 10.0;
  CELL_AREA(KT, SEG) = 10.0;
  double out = 0.0;
  MACROPHYTE_FRICTION(1.0, 0.03, out, KT, SEG);
  EXPECT_DOUBLE_EQ(out, two);
}

}  // namespace
}  // namespace tv
