// Selective withdrawal from a column of ten 1 m layers (100 m to 90 m) with
// face areas of 50 m^2: the layers an outflow is drawn from in a uniform, a
// two-layer and a linearly stratified column, the same flows through a
// branch-end outlet as through a withdrawal, and the flow always complete.
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "column_fixture.h"

namespace tv {
namespace {

using namespace tv::testing;

using Flows = std::vector<double>;

// Layer flows k = 2..11 of a profile.
Flows layers_2_to_11(const Flows& f) { return Flows(f.begin() + 2, f.begin() + 12); }

void expect_layer_flows(const Flows& got, const Flows& want, double tol, const char* what) {
  ASSERT_EQ(got.size(), want.size()) << what;
  for (std::size_t n = 0; n < want.size(); ++n) EXPECT_NEAR(got[n], want[n], tol) << what << ", layer " << n + 2;
}

TEST(SelectiveWithdrawal, UniformColumnSharesTheFlowByFaceArea) {
  Column c;
  c.uniform(15.0);
  const Flows w = c.withdraw(5.0, 93.5);
  expect_layer_flows(layers_2_to_11(w), Flows(10, 0.5), 1e-12, "uniform");
  EXPECT_EQ(WD_TOP_LAYER(1), 2);
  EXPECT_EQ(WD_BOTTOM_LAYER(1), 11);
}

TEST(SelectiveWithdrawal, TwoLayerReservoirDrawsFromTheLayerOfTheOutlet) {
  Column c;
  c.two_layer();
  // Below the interface: the zone reaches up to layer 4 but the warm layers give nothing.
  const Flows low = c.withdraw(5.0, 93.5);
  EXPECT_EQ(WD_TOP_LAYER(1), 4);
  EXPECT_EQ(WD_BOTTOM_LAYER(1), 11);
  expect_layer_flows(layers_2_to_11(low), {0, 0, 0, 0, 5.0 / 6, 5.0 / 6, 5.0 / 6, 5.0 / 6, 5.0 / 6, 5.0 / 6},
                     1e-12, "outlet at 93.5 m");
  // Above it: only the warm layers.
  const Flows high = c.withdraw(5.0, 98.5);
  expect_layer_flows(layers_2_to_11(high), {1.25, 1.25, 1.25, 1.25, 0, 0, 0, 0, 0, 0}, 1e-12, "outlet at 98.5 m");
}

TEST(SelectiveWithdrawal, LinearStratificationNarrowsTheZoneAtLowFlow) {
  struct Case {
    double q;
    int top, bottom;  // the zone
    Flows flows;      // layers 2-11
  };
  const std::vector<Case> cases = {
      {5.0, 2, 11, {0, 0.452333, 0.732942, 0.876981, 0.917887, 0.834154, 0.634398, 0.389697, 0.161607, 0}},
      {0.5, 4, 9, {0, 0, 0, 0.126285, 0.162150, 0.136444, 0.075121, 0, 0, 0}},
  };
  for (const Case& k : cases) {
    Column c;
    c.linear();
    const Flows f = c.withdraw(k.q, 95.5);
    EXPECT_EQ(WD_TOP_LAYER(1), k.top) << k.q;
    EXPECT_EQ(WD_BOTTOM_LAYER(1), k.bottom) << k.q;
    expect_layer_flows(layers_2_to_11(f), k.flows, 5e-7, "linear column");
    EXPECT_NEAR(sum(f), k.q, 1e-12 * k.q);
  }
  // A large flow draws from every layer, most from the top.
  Column c;
  c.linear();
  const Flows f = c.withdraw(50.0, 95.5);
  EXPECT_NEAR(f[2], 4.388299, 5e-7);
  EXPECT_NEAR(f[11], 4.044568, 5e-7);
  for (int k = 2; k <= 11; ++k) EXPECT_GT(f[static_cast<std::size_t>(k)], 0.0) << k;
  EXPECT_NEAR(sum(f), 50.0, 1e-11);
}

// A bottom limit above the outlet moves the outlet to the surface layer: a
// small flow's zone ends above the limited range (empty) or holds only layers
// without weight; either way the whole flow leaves the surface layer.
TEST(SelectiveWithdrawal, ZoneWithoutWeightTakesTheWholeFlowFromTheOutletLayer) {
  for (double q : {0.5, 0.01}) {
    Column c;
    c.linear();
    WD_TOP_LIMIT(1) = 5;
    WD_BOTTOM_LIMIT(1) = 8;
    const Flows f = c.withdraw(q, 92.5);
    EXPECT_EQ(WD_TOP_LAYER(1), 2) << q;
    EXPECT_EQ(WD_BOTTOM_LAYER(1), 2) << q;
    EXPECT_EQ(f[2], q) << q;
    EXPECT_EQ(sum(f), q) << q;
  }
  // A larger flow reaches into the limited range and shares it.
  Column c;
  c.linear();
  WD_TOP_LIMIT(1) = 5;
  WD_BOTTOM_LIMIT(1) = 8;
  const Flows f = c.withdraw(5.0, 92.5);
  EXPECT_EQ(WD_TOP_LAYER(1), 5);
  EXPECT_EQ(WD_BOTTOM_LAYER(1), 8);
  expect_layer_flows(layers_2_to_11(f), {0, 0, 0, 2.489137, 1.682537, 0.828326, 0, 0, 0, 0}, 5e-7, "limits 5-8");
  EXPECT_NEAR(sum(f), 5.0, 1e-12);
}

// Elevations outside the column, a negative flow and a zero flow: every flow
// leaves the column whole, the outlet's layer gives the most, nothing traps.
TEST(SelectiveWithdrawal, OutletsOutsideTheColumnAndUnusualFlows) {
  struct Case {
    const char* what;
    double q, e;
    int outlet_layer, top, bottom;  // 0: not pinned
  };
  const std::vector<Case> cases = {
      {"above the surface layer: drawn at the surface", 1.0, 100.5, 2, 2, 0},
      {"below the bottom: drawn at the bottom layer's top", 1.0, 89.0, 11, 0, 11},
      // no extent: the zone spans the limits, the profile only the outlet layer
      {"negative flow", -1.0, 95.5, 6, 2, 11},
      {"zero flow", 0.0, 95.5, 6, 5, 7},
  };
  for (const Case& k : cases) {
    Column c;
    c.linear();
    const Flows f = c.withdraw(k.q, k.e);
    EXPECT_NEAR(sum(f), k.q, 1e-12) << k.what;
    for (int n = 2; n <= 11; ++n)
      EXPECT_GE(std::fabs(f[static_cast<std::size_t>(k.outlet_layer)]), std::fabs(f[static_cast<std::size_t>(n)]))
          << k.what << ", layer " << n;
    if (k.top) {
      EXPECT_EQ(WD_TOP_LAYER(1), k.top) << k.what;
    }
    if (k.bottom) {
      EXPECT_EQ(WD_BOTTOM_LAYER(1), k.bottom) << k.what;
    }
  }
  Column c;
  c.linear();
  EXPECT_EQ(c.withdraw(-1.0, 95.5)[6], -1.0);
}

// The outlet at the end of a branch whose surface stands at the top of its
// surface layer sees the column the withdrawal sees.
TEST(SelectiveWithdrawal, BranchEndOutletGivesTheWithdrawalsLayerFlows) {
  struct Case {
    const char* what;
    int column;  // 0 uniform, 1 two-layer, 2 linear
    double q, e;
  };
  for (const Case& k : std::vector<Case>{{"uniform", 0, 5.0, 93.5},
                                         {"two-layer", 1, 5.0, 98.5},
                                         {"linear", 2, 0.5, 95.5},
                                         {"linear, large", 2, 50.0, 95.5}}) {
    Column c;
    if (k.column == 0) c.uniform(15.0);
    if (k.column == 1) c.two_layer();
    if (k.column == 2) c.linear();
    const Flows w = c.withdraw(k.q, k.e);
    const Flows s = c.release(k.q, k.e);
    for (int n = 1; n <= NLAYERS; ++n) EXPECT_EQ(s[static_cast<std::size_t>(n)], w[static_cast<std::size_t>(n)]) << k.what << " " << n;
    for (int n = 1; n <= NLAYERS; ++n) EXPECT_EQ(STRUCTURE_LAYER_FLOW(n), s[static_cast<std::size_t>(n)]) << k.what;
    EXPECT_NEAR(BRANCH_TOTAL_OUTFLOW(1), k.q, 1e-12 * k.q) << k.what;
  }
}

// A line sink's zone reaches further at the same flow, and after the branch's
// last outlet slot the velocity is zeroed where no outlet draws.
TEST(SelectiveWithdrawal, LineSinkAndTheVelocityBesideTheOutlets) {
  Column c;
  c.linear();
  const Flows point = c.release(0.5, 95.5);
  POINT(1, 1) = false;
  STRUCTURE_WIDTH(1, 1) = 10.0;
  for (int k = 1; k <= NLAYERS; ++k) U(k, COLUMN) = 0.3;
  const Flows line = c.release(0.5, 95.5);
  EXPECT_NEAR(sum(line), 0.5, 1e-12);
  int point_layers = 0, line_layers = 0;
  for (int k = 1; k <= NLAYERS; ++k) {
    point_layers += point[static_cast<std::size_t>(k)] > 0.0;
    line_layers += line[static_cast<std::size_t>(k)] > 0.0;
    EXPECT_EQ(U(k, COLUMN), line[static_cast<std::size_t>(k)] == 0.0 ? 0.0 : 0.3) << k;
  }
  EXPECT_NE(line_layers, point_layers);
}

}  // namespace
}  // namespace tv
