// Attached algae on the flat grid (surface cell in layer 3, bottom cell in
// layer 4 of segment 2): the biomass at night decays by the discrete law of
// its losses, never goes below zero, stops growing without phosphate and is
// crowded out by its own mass; a clear layer has a finite light factor.
#include <gtest/gtest.h>

#include <cmath>

#include "kinetics/epiphyton_kinetics.h"
#include "plants_fixture.h"

namespace tv {
namespace {

using namespace tv::testing;

constexpr double DAY = 86400.0;
constexpr int SEG = 2;

// One group, temperature multipliers 1, oxic water, plenty of nutrients.
void one_group(double sron) {
  SRON(1) = sron;
  SHADE(SEG) = 1.0;
  SURFACE_ABSORBED_FRACTION(1) = 0.0;
  EPIPHYTON_LIGHT_SATURATION(1) = 50.0;
  EPIPHYTON_BIOMASS_HALF_SATURATION(1) = 5.0;
  EPIPHYTON_P_FRACTION(1) = 0.005;
  EPIPHYTON_N_FRACTION(1) = 0.08;
  // The initialisation's start value of the limitations, no limitation.
  EPIPHYTON_PHOSPHORUS_LIMITATION.fill(1.0);
  EPIPHYTON_NITROGEN_LIMITATION.fill(1.0);
  EPIPHYTON_SILICA_LIMITATION.fill(1.0);
  for (int k = KT; k <= KBOT(SEG); ++k) {
    EXT(k, SEG) = 0.5;
    OXIC_SWITCH(k, SEG) = 1.0;
    EPIPHYTON_TEMP_FACTOR(k, SEG, 1) = 1.0;
    EPIPHYTON_TEMP_RISE_FACTOR(k, SEG, 1) = 1.0;
    EPIPHYTON_TEMP_FALL_FACTOR(k, SEG, 1) = 1.0;
    PO4_CONCENTRATION(k, SEG) = 0.05;
    NH4_CONCENTRATION(k, SEG) = 0.3;
    NO3_CONCENTRATION(k, SEG) = 0.5;
    DSI_CONCENTRATION(k, SEG) = 2.0;
    EPI(k, SEG, 1) = 10.0;
  }
}

TEST(EpiphytonKinetics, NightDecayFollowsTheDiscreteLawOfItsLosses) {
  PlantGrid grid;
  one_group(0.0);
  DLT = 60.0;
  // R + M = 0.1 per day (the mortality's temperature term is 1), settling
  // v / H = 0.1 per day in each cell; excretion is capped by the zero growth.
  EPIPHYTON_GROWTH_RATE(1) = 2.0 / DAY;
  EPIPHYTON_RESPIRATION_RATE(1) = 0.04 / DAY;
  EPIPHYTON_MORTALITY_RATE(1) = 0.06 / DAY;
  EPIPHYTON_EXCRETION_RATE(1) = 0.05 / DAY;
  for (int k = KT; k <= KBOT(SEG); ++k) EPIPHYTON_RATE_5(k, SEG, 1) = 0.1 / DAY * H1(k, SEG);
  for (int n = 0; n < 1440; ++n) EPIPHYTON_KINETICS(1);
  const double law = std::pow(1.0 - (0.1 / DAY + 0.1 / DAY) * 60.0, 1440);
  for (int k = KT; k <= KBOT(SEG); ++k) {
    EXPECT_NEAR(EPI(k, SEG, 1) / 10.0, law, 1e-12) << k;
    EXPECT_NEAR(EPI(k, SEG, 1) / 10.0, 0.818719, 5e-7) << k;
    EXPECT_EQ(CELL_EPIPHYTON_GROWTH_RATE(k, SEG, 1), 0.0);
    EXPECT_EQ(CELL_EPIPHYTON_EXCRETION_RATE(k, SEG, 1), 0.0);
    EXPECT_EQ(EPIPHYTON_LIGHT_LIMITATION(k, SEG, 1), 0.0);
  }
  // The continuous law lies 1.2e-5 above.
  EXPECT_NEAR(std::exp(-0.2), 0.818731, 5e-7);
  // The mass per colonised area: banks and the bed beside the narrower layer
  // below (20 - 10 m in the surface cell), the whole floor in the bottom cell.
  const int kt = KT, kb = KBOT(SEG);
  EXPECT_DOUBLE_EQ(EPIPHYTON_MASS(kt, SEG, 1), EPI(kt, SEG, 1) * (20.0 - 10.0 + 2.0 * H1(kt, SEG)) * 1000.0);
  EXPECT_DOUBLE_EQ(EPIPHYTON_MASS(kb, SEG, 1), EPI(kb, SEG, 1) * (10.0 + 2.0 * H1(kb, SEG)) * 1000.0);
  EXPECT_DOUBLE_EQ(EPIPHYTON_PER_VOLUME(kb, SEG, 1), EPIPHYTON_MASS(kb, SEG, 1) / CELL_VOLUME(kb, SEG));
}

TEST(EpiphytonKinetics, BiomassNeverGoesNegativeAndAnEmptyCellStaysEmpty) {
  PlantGrid grid;
  one_group(300.0);
  DLT = 3600.0;
  EPIPHYTON_GROWTH_RATE(1) = 2.0 / DAY;
  EPIPHYTON_RESPIRATION_RATE(1) = 100.0 / DAY;  // far more than the cell holds in one step
  EPI(KBOT(SEG), SEG, 1) = 0.0;
  EPIPHYTON_KINETICS(1);
  EXPECT_EQ(EPI(KT, SEG, 1), 0.0);
  EXPECT_EQ(EPI(KBOT(SEG), SEG, 1), 0.0);
  EXPECT_EQ(EPIPHYTON_MASS(KT, SEG, 1), 0.0);
}

// Zero phosphate stops growth through the availability cap, also where the
// phosphorus limitation is switched off and stays at its start value 1.
TEST(EpiphytonKinetics, ZeroPhosphateStopsGrowth) {
  for (double half_saturation : {0.01, 0.0}) {
    PlantGrid grid;
    one_group(300.0);
    DLT = 600.0;
    EPIPHYTON_GROWTH_RATE(1) = 2.0 / DAY;
    EPIPHYTON_P_HALF_SATURATION(1) = half_saturation;
    for (int k = KT; k <= KBOT(SEG); ++k) PO4_CONCENTRATION(k, SEG) = 0.0;
    EPIPHYTON_KINETICS(1);
    for (int k = KT; k <= KBOT(SEG); ++k) {
      EXPECT_EQ(CELL_EPIPHYTON_GROWTH_RATE(k, SEG, 1), 0.0) << half_saturation;
      EXPECT_EQ(EPI(k, SEG, 1), 10.0) << half_saturation;
      EXPECT_GT(EPIPHYTON_LIGHT_LIMITATION(k, SEG, 1), 0.1);
    }
    EXPECT_EQ(EPIPHYTON_PHOSPHORUS_LIMITATION(KT, SEG, 1), half_saturation == 0.0 ? 1.0 : 0.0);
  }
}

TEST(EpiphytonKinetics, LargeBiomassCrowdsGrowthOut) {
  PlantGrid grid;
  one_group(60.0);
  DLT = 60.0;
  EPIPHYTON_GROWTH_RATE(1) = 2.0 / DAY;
  const int kt = KT;
  EPI(kt, SEG, 1) = 1.0e-3;
  EPIPHYTON_KINETICS(1);
  const double sparse = CELL_EPIPHYTON_GROWTH_RATE(kt, SEG, 1);
  EXPECT_GT(sparse, 1.0 / DAY);
  EPI(kt, SEG, 1) = 1.0e9;
  // Cells of this size hold phosphate for no step of such growth: give them plenty.
  PO4_CONCENTRATION(kt, SEG) = NH4_CONCENTRATION(kt, SEG) = 1.0e9;
  EPIPHYTON_KINETICS(1);
  const double q = 1.0 - 1.0e9 / (1.0e9 + 5.0);
  EXPECT_LT(CELL_EPIPHYTON_GROWTH_RATE(kt, SEG, 1), 1e-8 * sparse);
  EXPECT_NEAR(CELL_EPIPHYTON_GROWTH_RATE(kt, SEG, 1),
              2.0 / DAY * EPIPHYTON_LIGHT_LIMITATION(kt, SEG, 1) * q, 1e-6 * 2.0 / DAY * q);
}

// An extinction of 0 is legal: the layer's light factor is Steele's function
// of the top light, 2.718282 x S x exp(-S), and light reaches the cell below
// undimmed.
TEST(EpiphytonKinetics, ClearWaterHasTheLightFactorOfItsTopLight) {
  PlantGrid grid;
  one_group(80.0);
  DLT = 60.0;
  for (int k = KT; k <= KBOT(SEG); ++k) EXT(k, SEG) = 0.0;
  EPIPHYTON_KINETICS(1);
  const double s = 80.0 / 50.0;
  for (int k = KT; k <= KBOT(SEG); ++k) EXPECT_DOUBLE_EQ(EPIPHYTON_LIGHT_LIMITATION(k, SEG, 1), 2.718282 * s * std::exp(-s));
}

}  // namespace
}  // namespace tv
