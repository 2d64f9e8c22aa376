// Junction momentum on hand-set arrays: a side branch's outflow into a
// segment at a right angle goes wholly across it and makes the inflow stress
// f/8 rho v^2; in line it goes wholly along it; only water leaving the side
// branch counts; a continued branch gets nothing; across waterbodies the flow
// across is kept whatever the two layerings.
#include <gtest/gtest.h>

#include <cmath>
#include <numbers>
#include <vector>

#include "hydrodynamics/junction_momentum.h"
#include "numerics/branch_junction.h"
#include "setup/grid_fixture.h"

namespace tv {
namespace {

using namespace tv::testing;

// Waterbody 1: branch 1 (segments 2-4) and branch 2 (7-8); waterbody 2:
// branch 3 (11-12). The receiving segment is 3, 1000 m long, of branch 1,
// its surface layer 2 m thick.
class JunctionMomentum : public ::testing::Test {
 protected:
  static constexpr int i = 3;
  static constexpr double dlt = 5.0;

  JunctionMomentum() : arrays_(tuple()) {
    waterbody(1, 1, 2, 0.0, 1);
    waterbody(2, 3, 3, 0.0, 3);
    branch(1, 2, 4);
    branch(2, 7, 8);
    branch(3, 11, 12);
    for (int b = 1; b <= 3; ++b) CUS(b) = BRANCH_UP_SEGMENT(b);
    WATERBODY_SURFACE_LAYER(1) = WATERBODY_SURFACE_LAYER(2) = 2;
    JUNCTION_WORK_ALLOCATE();
    JW = 1;
    KT = 2;
    BRANCH_INDEX = 1;
    I = i;
    DLT = dlt;
    SEGMENT_LENGTH(i) = 1000.0;
    FACE_BOTTOM_LAYER(i) = 3;
    H2(2, i) = 2.0;
    H2(3, i) = 1.0;
    for (int k = 1; k <= NLAYERS; ++k) RHO(k, i) = 1000.0;
    BRANCH_INFLOW_FRICTION_FACTOR(1) = 0.01;
  }
  static DimensionTuple tuple() {
    DimensionTuple d;
    d.waterbodies = 2;
    d.branches = 3;
    d.segments = 13;
    d.layers = 8;
    return d;
  }
  // Side branch 2 ends in segment 3 at its downstream end (or its upstream
  // end), delivering 10 m^3/s in layer 2 in the last step.
  static void side_branch(bool downstream_end, double u) {
    if (downstream_end) {
      branch(2, 7, 8, 0.0, 0, i);
      DOWNSTREAM_HEAD_STEP_VOLUME(2, 2) = 10.0 * dlt;
      U(2, 8) = u;
    } else {
      branch(2, 7, 8, 0.0, i, 0);
      UPSTREAM_HEAD_STEP_VOLUME(2, 2) = -10.0 * dlt;
      U(2, 7) = u;
    }
  }

  ModelArrays arrays_;
};

TEST_F(JunctionMomentum, RightAngleGoesAcrossInLineGoesAlong) {
  side_branch(true, 0.5);
  const double along = 0.5 * 10.0 / 1000.0;  // u Q / X
  struct {
    double angle, across, stress;
  } cases[] = {
      {std::numbers::pi / 2.0, 10.0, 0.01 * 0.125 * 1000.0 * 0.005 * 0.005},  // v = 10 / (1000 x 2)
      {0.0, 0.0, 0.0},
  };
  for (const auto& c : cases) {
    JUNCTION_MOMENTUM_ALONG.fill(0.0);
    JUNCTION_MOMENTUM_ACROSS.fill(0.0);
    SEGMENT_ORIENTATION(i) = 0.3 + c.angle;
    SEGMENT_ORIENTATION(8) = 0.3;
    JUNCTION_MOMENTUM();
    EXPECT_DOUBLE_EQ(JUNCTION_MOMENTUM_ACROSS(2, i), c.across) << "angle " << c.angle;
    EXPECT_DOUBLE_EQ(BRANCH_INFLOW_STRESS(2, i), c.stress) << "angle " << c.angle;
    if (c.across == 0.0) {
      EXPECT_DOUBLE_EQ(JUNCTION_MOMENTUM_ALONG(2, i), along);
    } else {
      EXPECT_LE(std::fabs(JUNCTION_MOMENTUM_ALONG(2, i)), 1e-15 * along);
    }
    EXPECT_EQ(JUNCTION_MOMENTUM_ACROSS(3, i), 0.0);
    EXPECT_EQ(BRANCH_INFLOW_STRESS(3, i), 0.0);
  }
  EXPECT_DOUBLE_EQ(BRANCH_INFLOW_STRESS(2, i), 0.0);
  BRANCH_INFLOW_FRICTION_FACTOR(1) = 0.0;
  SEGMENT_ORIENTATION(i) = 0.3 + 1.0;
  JUNCTION_MOMENTUM();
  EXPECT_GT(JUNCTION_MOMENTUM_ACROSS(2, i), 0.0);
  EXPECT_EQ(BRANCH_INFLOW_STRESS(2, i), 0.0);
}

// Only water that leaves the side branch through the joining end counts; the
// upstream end's volume enters the flow across without its sign.
TEST_F(JunctionMomentum, OnlyWaterLeavingTheSideBranchCounts) {
  const double angle = std::numbers::pi / 3.0;
  struct {
    bool downstream_end;
    double u, along, across;
  } cases[] = {
      {true, 0.5, 0.5 * std::cos(angle) * 10.0 / 1000.0, std::sin(angle) * 10.0},
      {true, -0.5, 0.0, 0.0},
      {false, -0.5, 0.5 * std::cos(angle) * -10.0 / 1000.0, std::sin(angle) * 10.0},
      {false, 0.5, 0.0, 0.0},
      {false, 0.0, 0.0, 0.0},
  };
  for (const auto& c : cases) {
    JUNCTION_MOMENTUM_ALONG.fill(0.0);
    JUNCTION_MOMENTUM_ACROSS.fill(0.0);
    UPSTREAM_HEAD_STEP_VOLUME.fill(0.0);
    DOWNSTREAM_HEAD_STEP_VOLUME.fill(0.0);
    U.fill(0.0);
    side_branch(c.downstream_end, c.u);
    SEGMENT_ORIENTATION(i) = angle;
    JUNCTION_MOMENTUM();
    EXPECT_NEAR(JUNCTION_MOMENTUM_ALONG(2, i), c.along, 1e-15) << c.downstream_end << " " << c.u;
    EXPECT_NEAR(JUNCTION_MOMENTUM_ACROSS(2, i), c.across, 1e-14) << c.downstream_end << " " << c.u;
  }
}

// Branch 2 continues branch 1 (each names the other's end segment): the
// water passing from one to the other is no side inflow at segment 7; a
// linked upstream end is none either.
TEST_F(JunctionMomentum, AContinuedBranchGetsNothingAtItsFirstSegment) {
  branch(1, 2, 4, 0.0, 0, 7);
  branch(2, 7, 8, 0.0, 4, 0);
  BRANCH_UPSTREAM_LINKED(2) = true;
  DOWNSTREAM_HEAD_STEP_VOLUME(2, 1) = 10.0 * dlt;
  U(2, 4) = 0.5;
  SEGMENT_ORIENTATION(7) = 1.0;
  BRANCH_INDEX = 2;
  I = 7;
  FACE_BOTTOM_LAYER(7) = 2;
  H2(2, 7) = 2.0;
  SEGMENT_LENGTH(7) = 1000.0;
  JUNCTION_MOMENTUM();
  EXPECT_EQ(JUNCTION_MOMENTUM_ALONG(2, 7), 0.0);
  EXPECT_EQ(JUNCTION_MOMENTUM_ACROSS(2, 7), 0.0);
  // Seen from segment 4, branch 2's upstream end is linked, not a head.
  UPSTREAM_HEAD_STEP_VOLUME(2, 2) = -10.0 * dlt;
  U(2, 7) = -0.5;
  BRANCH_INDEX = 1;
  I = 4;
  FACE_BOTTOM_LAYER(4) = 2;
  H2(2, 4) = 2.0;
  SEGMENT_LENGTH(4) = 1000.0;
  SEGMENT_ORIENTATION(4) = 1.0;
  JUNCTION_MOMENTUM();
  EXPECT_EQ(JUNCTION_MOMENTUM_ALONG(2, 4), 0.0);
  EXPECT_EQ(JUNCTION_MOMENTUM_ACROSS(2, 4), 0.0);
}

// Branch 3 of waterbody 2 ends at segment 3 with other layers: at a right
// angle its whole head flow goes across, shared by overlap; in line nothing
// goes across and the momentum along is |u a / A x Q| / X per layer.
TEST_F(JunctionMomentum, AcrossWaterbodiesTheFlowAcrossIsKept) {
  struct {
    bool downstream_end;
    std::vector<double> receiving, joining, q;
  } cases[] = {
      {true, {10, 9, 8, 7, 6}, {10, 8, 6}, {4, 6}},
      {true, {10, 8, 6}, {10, 9, 8, 7, 6}, {1, 2, 3, 4}},
      {false, {10, 8, 6}, {10, 9, 8, 7, 6}, {1, 2, 3, 4}},
  };
  auto column = [](int s, int jw, const std::vector<double>& e) {
    const int n = static_cast<int>(e.size());
    for (int k = 2; k <= n + 1; ++k) LAYER_TOP_ELEVATION(k, s) = k - 2 < n ? e[static_cast<std::size_t>(k - 2)] : e.back() - 1.0;
    KBOT(s) = n;
    ELWS(s) = e[0];
    for (int k = 2; k <= n; ++k) {
      const double dz = e[static_cast<std::size_t>(k - 2)] - e[static_cast<std::size_t>(k - 1)];
      LAYER_HEIGHT(k, jw) = dz;
      H2(k, s) = dz;
    }
    for (int k = n + 1; k <= NLAYERS; ++k) LAYER_HEIGHT(k, jw) = 1.0;
  };
  for (const auto& c : cases) {
    JUNCTION_MOMENTUM_ALONG.fill(0.0);
    JUNCTION_MOMENTUM_ACROSS.fill(0.0);
    UPSTREAM_HEAD_STEP_VOLUME.fill(0.0);
    DOWNSTREAM_HEAD_STEP_VOLUME.fill(0.0);
    branch(3, 11, 12, 0.0, c.downstream_end ? 0 : i, c.downstream_end ? i : 0);
    const int e = c.downstream_end ? 12 : 11;
    const int face = c.downstream_end ? 12 : 10;
    column(i, 1, c.receiving);
    column(e, 2, c.joining);
    FACE_BOTTOM_LAYER(i) = KBOT(i);
    double total = 0.0;
    for (std::size_t n = 0; n < c.q.size(); ++n) {
      const int k = static_cast<int>(n) + 2;
      (c.downstream_end ? DOWNSTREAM_HEAD_STEP_VOLUME : UPSTREAM_HEAD_STEP_VOLUME)(k, 3) = c.q[n] * dlt;
      total += c.q[n];
      U(k, face) = 0.4;
      FACE_AREA(k, face) = FULL_FACE_AREA(k, face) = 3.0;
    }
    for (int k = 2; k <= KBOT(i); ++k) FACE_AREA(k, i) = FULL_FACE_AREA(k, i) = 6.0;
    SEGMENT_ORIENTATION(i) = std::numbers::pi / 2.0;
    SEGMENT_ORIENTATION(e) = 0.0;
    JUNCTION_MOMENTUM();
    double across = 0.0;
    for (int k = 2; k <= KBOT(i); ++k) across += JUNCTION_MOMENTUM_ACROSS(k, i);
    EXPECT_NEAR(across, total, 1e-13) << "case " << &c - cases;

    // In line.
    JUNCTION_MOMENTUM_ALONG.fill(0.0);
    JUNCTION_MOMENTUM_ACROSS.fill(0.0);
    SEGMENT_ORIENTATION(i) = 0.0;
    JUNCTION_MOMENTUM();
    double along = 0.0;
    for (int k = 2; k <= KBOT(i); ++k) {
      EXPECT_EQ(JUNCTION_MOMENTUM_ACROSS(k, i), 0.0);
      EXPECT_EQ(BRANCH_INFLOW_STRESS(k, i), 0.0);
      along += JUNCTION_MOMENTUM_ALONG(k, i);
    }
    // The first case maps whole joining layers into thinner ones: each
    // carries u a = 1.2 over a receiving area of 6.
    if (&c == cases) {
      EXPECT_NEAR(along, 1.2 / 6.0 * total / 1000.0, 1e-17);
    }
  }
}

}  // namespace
}  // namespace tv
