// The light-extinction coefficients of the cells and of the macrophyte
// columns in them: the background of clear water, the file's value standing
// for everything, plants concentrated in their own column, and the file's
// value followed in every step when no kinetics pass runs.
#include <gtest/gtest.h>

#include "kinetics_fixture.h"

namespace tv {
namespace {

using namespace tv::testing;

// Two segments of three layers narrowing downwards, one group of every
// absorbing kind, all switched on.
class Light : public ::testing::Test {
 protected:
  KineticsBranch branch_{
      2, 1.0, {12.0, 8.0, 4.0}, 500.0, {.suspended_solids = 1, .algal = 1, .macrophyte = 1, .zooplankton = 1}};
  void SetUp() override {
    WATER_EXTINCTION(1) = 0.45;
    SOLIDS_EXTINCTION(1) = 0.01;
    ORGANIC_EXTINCTION(1) = 0.2;
    ALGAL_EXTINCTION(1) = 0.3;
    MACROPHYTE_EXTINCTION(1) = 0.05;
    ZOOPLANKTON_EXTINCTION(1) = 0.4;
    ALGAL_GROUP_ON(1) = true;
    ALGAL_LIGHT_SATURATION(1) = 75.0;  // the algal pass of the rates divides by it
    MACROPHYTE_GROUP_ON(1, 1) = true;
    MACROPHYTE_LIGHT_SATURATION(1) = 30.0;  // the macrophyte pass of the rates divides by it
    ZOOPLANKTON_ON = true;
  }
  static void absorbers() {
    KineticsBranch::each_cell([](int k, int i) {
      SUSPENDED_SOLIDS_CONCENTRATION(k, i, 1) = 10.0;
      LPOM_CONCENTRATION(k, i) = 0.5;
      RPOM_CONCENTRATION(k, i) = 1.5;
      ALGAE_CONCENTRATION(k, i, 1) = 2.0;
      ZOOPLANKTON_CONCENTRATION(k, i, 1) = 0.25;
    });
  }
  // Every column of segment i whose coefficient the pass computes.
  template <class F>
  static void each_column(int i, F f) {
    for (int l = KTI(i); l <= KBOT(i); ++l) f(l);
  }
};

TEST_F(Light, ClearWaterHasTheBackgroundInEveryCellAndColumn) {
  KINETIC_RATES();
  KineticsBranch::each_cell([](int k, int i) {
    EXPECT_EQ(EXT(k, i), 0.45);
    each_column(i, [&](int l) { EXPECT_EQ(COLUMN_LIGHT_EXTINCTION(l, k, i), 0.45); });
  });
}

TEST_F(Light, TheFileValueStandsForEverythingInCellsAndColumns) {
  absorbers();
  MACROPHYTE_COLUMN_MASS(3, 2, 2, 1) = 100.0;
  EXTINCTION_FROM_FILE(1) = true;
  WATER_EXTINCTION(1) = 1.7;  // the file's value in force
  KINETIC_RATES();
  KineticsBranch::each_cell([](int k, int i) {
    EXPECT_EQ(EXT(k, i), 1.7);
    each_column(i, [&](int l) { EXPECT_EQ(COLUMN_LIGHT_EXTINCTION(l, k, i), 1.7); });
  });
}

TEST_F(Light, AbsorbersAddInTheirOrderAndPlantsCountMostInTheirColumn) {
  absorbers();
  // 100 g of plants in the part of column 3 that lies in layer 2.
  MACROPHYTE_COLUMN_MASS(3, 2, 2, 1) = 100.0;
  KINETIC_RATES();
  const double background = 0.45 + 0.01 * 10.0 + 0.2 * (0.5 + 1.5);
  const double clear = background + 0.3 * 2.0;
  const double m = 0.05 * 100.0 / (CELL_AREA(2, 2) * 500.0);
  const double ml = 0.05 * 100.0 / (CELL_BOTTOM_WIDTH(3, 2) * 500.0 * H2(2, 2));
  EXPECT_EQ(EXT(2, 2), clear + m + 0.25 * 0.4);
  EXPECT_EQ(COLUMN_LIGHT_EXTINCTION(3, 2, 2), clear + ml + 0.25 * 0.4);
  EXPECT_EQ(COLUMN_LIGHT_EXTINCTION(2, 2, 2), clear + 0.0 + 0.25 * 0.4);
  EXPECT_GT(COLUMN_LIGHT_EXTINCTION(3, 2, 2) - EXT(2, 2), 0.0);
  EXPECT_EQ(EXT(2, 3), clear + 0.0 + 0.25 * 0.4);
}

TEST_F(Light, ColumnWithoutPlantsAtTheSurfaceKeepsItsValue) {
  MACROPHYTE_COLUMN_AT_SURFACE(2) = false;
  COLUMN_LIGHT_EXTINCTION(KTI(2), 2, 2) = -1.0;
  KINETIC_RATES();
  EXPECT_EQ(COLUMN_LIGHT_EXTINCTION(KTI(2), 2, 2), -1.0);
  EXPECT_EQ(COLUMN_LIGHT_EXTINCTION(KTI(2) + 1, 2, 2), 0.45);
}

TEST_F(Light, WithoutConstituentsEveryStepFollowsTheFile) {
  // No kinetics pass: the stage of the time loop takes the file's value of
  // the step, and leaves a waterbody without a file alone.
  CONSTITUENTS_ON = false;
  absorbers();
  EXT.fill(0.45);
  EXTINCTION_FROM_FILE(1) = true;
  for (double value : {0.8, 2.5}) {
    WATER_EXTINCTION(1) = value;
    LIGHT_EXTINCTION_FROM_FILE();
    KineticsBranch::each_cell([&](int k, int i) { EXPECT_EQ(EXT(k, i), value); });
  }
  EXPECT_EQ(EXT(1, 2), 0.45);  // above the surface layer
  EXTINCTION_FROM_FILE(1) = false;
  WATER_EXTINCTION(1) = 9.0;
  LIGHT_EXTINCTION_FROM_FILE();
  EXPECT_EQ(EXT(2, 2), 2.5);
}

}  // namespace
}  // namespace tv
