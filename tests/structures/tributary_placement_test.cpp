// Tributary placement into the column of ten 1 m layers: by density into the
// first layer at least as dense as the inflow and spread from there by half
// cell volumes, between two elevations, and over the whole column; in every
// case the shares sum to 1 and the cells receive the whole inflow.
#include <gtest/gtest.h>

#include <vector>

#include "column_fixture.h"
#include "structures/branch_sources.h"
#include "structures/sources_sinks.h"

namespace tv {
namespace {

using namespace tv::testing;

// Entry 1 into the column; returns the shares of layers 1..NLAYERS.
std::vector<double> place(double q, double t) {
  NTRIBUTARIES_IN_STEP = 1;
  TRIBUTARY_BRANCH(1) = 1;
  ITR(1) = COLUMN;
  QTR(1) = q;
  TTR(1) = t;
  CELL_SOURCE_FLOW.fill(0.0);
  JW = 1;
  KT = 2;
  BRANCH_INDEX = 1;
  CURRENT_UPSTREAM_SEGMENT = COLUMN;
  CURRENT_DOWNSTREAM_SEGMENT = COLUMN;
  TRIBUTARY_INFLOWS();
  std::vector<double> f(static_cast<std::size_t>(NLAYERS) + 1, 0.0);
  double shares = 0.0, cells = 0.0;
  for (int k = TRIBUTARY_TOP_LAYER(1); k <= TRIBUTARY_BOTTOM_LAYER(1); ++k) {
    f[static_cast<std::size_t>(k)] = TRIBUTARY_LAYER_FRACTION(k, 1);
    shares += TRIBUTARY_LAYER_FRACTION(k, 1);
  }
  for (int k = 1; k <= NLAYERS; ++k) cells += CELL_SOURCE_FLOW(k, COLUMN);
  EXPECT_NEAR(shares, 1.0, 1e-15);
  EXPECT_NEAR(cells, q, 1e-14 * std::max(1.0, q));
  return f;
}

TEST(TributaryPlacement, DensityPlacesTheInflowInTheFirstLayerAtLeastAsDense) {
  struct Case {
    double t;
    int layer;
  };
  // 25 deg C is lighter than the surface; 15 deg C stops at layer 7 (14 deg C);
  // 4 deg C is denser than the whole column.
  for (const Case& k : std::vector<Case>{{25.0, 2}, {15.0, 7}, {4.0, 11}, {14.0, 7}}) {
    Column c;
    c.linear();
    TRIBUTARY_DENSITY_PLACEMENT(1) = true;
    const auto f = place(0.1, k.t);  // 6 m^3 in a step: within half a cell
    EXPECT_EQ(TRIBUTARY_TOP_LAYER(1), k.layer) << k.t;
    EXPECT_EQ(TRIBUTARY_BOTTOM_LAYER(1), k.layer) << k.t;
    EXPECT_EQ(f[static_cast<std::size_t>(k.layer)], 1.0) << k.t;
  }
}

TEST(TributaryPlacement, NegativeSalinityIsPlacedAsNone) {
  Column c;
  c.linear();
  SALT(1) = true;
  c.densities();
  TRIBUTARY_DENSITY_PLACEMENT(1) = true;
  CTR(DISSOLVED_SOLIDS_INDEX, 1) = -1.0;
  place(0.1, 15.0);
  EXPECT_EQ(TRIBUTARY_TOP_LAYER(1), 7);
  CTR(DISSOLVED_SOLIDS_INDEX, 1) = 0.0;
  place(0.1, 15.0);
  EXPECT_EQ(TRIBUTARY_TOP_LAYER(1), 7);
}

// Cells of 1000 m^3 in layers 2-5 and an inflow that settles in layer 4.
TEST(TributaryPlacement, LargeInflowSpreadsUpwardThenDownward) {
  struct Case {
    double volume;
    int top, bottom;
    std::vector<double> shares;  // layers top..bottom
  };
  const std::vector<Case> cases = {
      {2500.0, 2, 5, {0.4, 0.2, 0.2, 0.2}},
      {1500.0, 2, 4, {1.0 / 3, 1.0 / 3, 1.0 / 3}},
      {400.0, 4, 4, {1.0}},
      // more than the column takes: the rest into the surface layer
      {10000.0, 2, 5, {0.85, 0.05, 0.05, 0.05}},
  };
  for (const Case& k : cases) {
    Column c;
    c.linear();
    KBOT(COLUMN) = 5;
    DLT = 100.0;
    TRIBUTARY_DENSITY_PLACEMENT(1) = true;
    const auto f = place(k.volume / DLT, 20.5);
    EXPECT_EQ(TRIBUTARY_TOP_LAYER(1), k.top) << k.volume;
    EXPECT_EQ(TRIBUTARY_BOTTOM_LAYER(1), k.bottom) << k.volume;
    for (int n = k.top; n <= k.bottom; ++n)
      EXPECT_NEAR(f[static_cast<std::size_t>(n)], k.shares[static_cast<std::size_t>(n - k.top)], 1e-15)
          << k.volume << ", layer " << n;
  }
}

TEST(TributaryPlacement, SpecifiedElevationsAndTheWholeColumn) {
  struct Case {
    const char* what;
    bool specify;
    double top, bottom;
    int top_layer, bottom_layer;
  };
  const std::vector<Case> cases = {
      {"97.5 m to 93.2 m", true, 97.5, 93.2, 5, 8},
      {"above the surface", true, 100.8, 100.4, 2, 2},
      {"below the bottom", true, 89.5, 88.0, 11, 11},
      {"top below bottom elevation", true, 94.5, 96.5, 8, 8},
      {"whole column", false, 0.0, 0.0, 2, 11},
  };
  for (const Case& k : cases) {
    Column c;
    c.linear();
    TRIBUTARY_SPECIFY_PLACEMENT(1) = k.specify;
    TRIBUTARY_TOP_ELEVATION(1) = k.top;
    TRIBUTARY_BOTTOM_ELEVATION(1) = k.bottom;
    const auto f = place(2.0, 15.0);
    EXPECT_EQ(TRIBUTARY_TOP_LAYER(1), k.top_layer) << k.what;
    EXPECT_EQ(TRIBUTARY_BOTTOM_LAYER(1), k.bottom_layer) << k.what;
    const double share = 1.0 / (k.bottom_layer - k.top_layer + 1);
    for (int n = k.top_layer; n <= k.bottom_layer; ++n)
      EXPECT_NEAR(f[static_cast<std::size_t>(n)], share, 1e-15) << k.what;
  }
}

}  // namespace
}  // namespace tv
