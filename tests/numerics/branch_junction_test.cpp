// The branch-junction unit on hand-set columns: head flows shared out among
// the layers of a joining segment of another waterbody by elevation, the heat
// they carry, the boundary-segment fills, and the face velocities of a branch
// that continues a branch of another waterbody (whose flow must be conserved).
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <numeric>
#include <vector>

#include "common/named_views.h"
#include "hydrodynamics/boundary_columns.h"
#include "numerics/branch_junction.h"
#include "numerics/water_density.h"
#include "setup/grid_fixture.h"

namespace tv {
namespace {

using namespace tv::testing;

// Waterbody 1: branch 1 (segments 2-4) and branch 2 (7-8). Waterbody 2:
// branch 3 (11-12), whose ends join segment 3 or 4 of branch 1. Both
// waterbodies have their surface in layer 2.
class Junction : public ::testing::Test {
 protected:
  static constexpr int h = 3;     // joining segment, waterbody 1
  static constexpr int us = 11;   // first segment of branch 3, waterbody 2
  static constexpr int ds = 12;   // last segment of branch 3
  static constexpr double dlt = 5.0;

  Junction() : arrays_(tuple()) {
    waterbody(1, 1, 2, 0.0, 1);
    waterbody(2, 3, 3, 0.0, 3);
    branch(1, 2, 4);
    branch(2, 7, 8);
    branch(3, us, ds, 0.0, h, h);
    for (int b = 1; b <= 3; ++b) CUS(b) = BRANCH_UP_SEGMENT(b);
    WATERBODY_SURFACE_LAYER(1) = 2;
    WATERBODY_SURFACE_LAYER(2) = 2;
    JUNCTION_WORK_ALLOCATE();
    JW = 2;
    KT = 2;
    BRANCH_INDEX = 3;
    CURRENT_UPSTREAM_SEGMENT = us;
    CURRENT_DOWNSTREAM_SEGMENT = ds;
    DLT = dlt;
  }
  static DimensionTuple tuple() {
    DimensionTuple d;
    d.waterbodies = 2;
    d.branches = 3;
    d.segments = 13;
    d.layers = 12;
    return d;
  }

  // Segment i of waterbody jw: the boundaries of its layers 2.. from the top
  // down (its bottom layer is the last layer they close), its water surface,
  // and one width for every layer. The nominal heights of the waterbody
  // follow the boundaries; the thicknesses are the layer heights, the
  // surface layer's from the water surface.
  static void column(int i, int jw, const std::vector<double>& e, double surface, double width = 10.0) {
    const int n = static_cast<int>(e.size());
    for (int k = 1; k <= NLAYERS; ++k) {
      const int m = k - 2;
      double el = 0.0;
      if (m < 0)
        el = e[0] + 1.0;
      else if (m < n)
        el = e[static_cast<std::size_t>(m)];
      else
        el = e[static_cast<std::size_t>(n - 1)] - (m - n + 1);
      LAYER_TOP_ELEVATION(k, i) = el;
    }
    KBOT(i) = n;
    for (int k = 2; k <= n; ++k) {
      const double dz = LAYER_TOP_ELEVATION(k, i) - LAYER_TOP_ELEVATION(k + 1, i);
      LAYER_HEIGHT(k, jw) = dz;
      H1(k, i) = H2(k, i) = dz;
      BATHYMETRY_WIDTH(k, i) = width;
      FULL_FACE_AREA(k, i) = BHR(k, i) = FACE_AREA(k, i) = width * dz;
    }
    for (int k = n + 1; k <= NLAYERS; ++k) LAYER_HEIGHT(k, jw) = 1.0;
    ELWS(i) = surface;
    Z(i) = LAYER_TOP_ELEVATION(2, i) - surface;
    H1(2, i) = H2(2, i) = surface - LAYER_TOP_ELEVATION(3, i);
    CELL_AREA(2, i) = width * H2(2, i);
    FULL_FACE_AREA(2, i) = BHR(2, i) = FACE_AREA(2, i) = width * H2(2, i);
  }

  // Head-face flows of branch 3 per layer from layer 2 down, as the step
  // volumes of its upstream or downstream head.
  static void head_flows(Array<Real, 2>& volume, const std::vector<double>& q) {
    for (std::size_t n = 0; n < q.size(); ++n) volume(static_cast<int>(n) + 2, 3) = q[n] * dlt;
  }

  // The overlap walk's columns: the branch end in 1 m layers from 10 m down to
  // 6 m, the joining segment in 1.5 m layers from 10 m.
  static void overlap_columns(int end) {
    column(end, 2, {10, 9, 8, 7, 6}, 10.0);
    column(h, 1, {10, 8.5, 7, 5.5, 4, 2.5}, 10.0);
  }

  ModelArrays arrays_;
};

TEST_F(Junction, DownstreamHeadFlowsAreSharedByOverlapAndBooked) {
  overlap_columns(ds);
  head_flows(DOWNSTREAM_HEAD_STEP_VOLUME, {1, 2, 3, 4});
  // A stale volume below the branch's bottom must not be booked.
  DOWNSTREAM_HEAD_STEP_VOLUME(6, 3) = 99.0 * dlt;
  for (int k = 2; k <= 6; ++k) CELL_SOURCE_FLOW(k, h) = 0.5;
  DOWNSTREAM_HEAD_ELEVATIONS();
  const double expected[] = {2, 4, 4, 0, 0};
  double total = 0.0;
  for (int k = 2; k <= 6; ++k) {
    EXPECT_DOUBLE_EQ(junction_flow_down()(k, h), expected[k - 2]) << "layer " << k;
    EXPECT_DOUBLE_EQ(CELL_SOURCE_FLOW(k, h), 0.5 + expected[k - 2]) << "layer " << k;
    total += junction_flow_down()(k, h);
  }
  EXPECT_DOUBLE_EQ(total, 10.0);
}

TEST_F(Junction, UpstreamHeadFlowsLeaveTheJoiningSegment) {
  overlap_columns(us);
  head_flows(UPSTREAM_HEAD_STEP_VOLUME, {1, 2, 3, 4});
  UPSTREAM_HEAD_ELEVATIONS();
  const double expected[] = {2, 4, 4, 0};
  for (int k = 2; k <= 5; ++k) {
    EXPECT_DOUBLE_EQ(junction_flow_up()(k, h), expected[k - 2]) << "layer " << k;
    EXPECT_DOUBLE_EQ(CELL_SOURCE_FLOW(k, h), -expected[k - 2]) << "layer " << k;
  }
}

// A sloped branch whose layers, carried half a segment down its slope, meet
// the joining layers exactly: every layer's flow goes whole to the layer at
// the same elevation, whichever end the head is at.
TEST_F(Junction, IdenticalLayeringsAtTheFaceCopyLayerByLayer) {
  SLOPE_SINE(3) = 0.001;
  SEGMENT_LENGTH(us) = SEGMENT_LENGTH(ds) = 1000.0;
  column(ds, 2, {10.5, 9.5, 8.5, 7.5}, 10.5);
  column(us, 2, {9.5, 8.5, 7.5, 6.5}, 9.5);
  column(h, 1, {10, 9, 8, 7, 6}, 10.0);
  head_flows(DOWNSTREAM_HEAD_STEP_VOLUME, {1, 2, 3});
  head_flows(UPSTREAM_HEAD_STEP_VOLUME, {1, 2, 3});
  DOWNSTREAM_HEAD_ELEVATIONS();
  UPSTREAM_HEAD_ELEVATIONS();
  for (int k = 2; k <= 4; ++k) {
    EXPECT_EQ(junction_flow_down()(k, h), k - 1.0) << "layer " << k;
    EXPECT_EQ(junction_flow_up()(k, h), k - 1.0) << "layer " << k;
  }
  EXPECT_EQ(junction_flow_down()(5, h), 0.0);
  EXPECT_EQ(junction_flow_up()(5, h), 0.0);
}

// A branch layer reaching below the joining segment's bottom (the deepest
// layer whose boundary column carries flow): the bottom cell takes what is
// left of it, so the whole head flow is booked.
TEST_F(Junction, HeadFlowsBelowTheJoiningBottomAreBookedInItsBottomCell) {
  column(ds, 2, {10, 9, 8, 7, 6}, 10.0);
  column(h, 1, {10, 8.5, 7.5}, 10.0);
  head_flows(DOWNSTREAM_HEAD_STEP_VOLUME, {1, 2, 3, 0});
  DOWNSTREAM_HEAD_ELEVATIONS();
  EXPECT_DOUBLE_EQ(junction_flow_down()(2, h), 1.0 + 2.0 * 0.5);
  EXPECT_DOUBLE_EQ(junction_flow_down()(3, h), 2.0 * 0.5 + 3.0);
  EXPECT_EQ(junction_flow_down()(4, h), 0.0);
}

// A joining layer inside one thick branch layer gets its thickness share of
// that layer's flow.
TEST_F(Junction, ThinJoiningLayersShareAThickBranchLayer) {
  column(ds, 2, {10, 8, 6}, 10.0);
  column(h, 1, {10, 9.5, 8, 7, 6, 5}, 10.0);
  head_flows(DOWNSTREAM_HEAD_STEP_VOLUME, {4, 6});
  DOWNSTREAM_HEAD_ELEVATIONS();
  const double expected[] = {1, 3, 3, 3, 0};
  for (int k = 2; k <= 6; ++k) EXPECT_DOUBLE_EQ(junction_flow_down()(k, h), expected[k - 2]) << "layer " << k;
}

TEST_F(Junction, HeatOfTheDownstreamHeadFlows) {
  overlap_columns(ds);
  head_flows(DOWNSTREAM_HEAD_STEP_VOLUME, {1, 2, 3, 4});
  for (int k = 1; k <= NLAYERS; ++k) T2(k, ds) = T2(k, ds + 1) = 12.0;
  HEAT_SOURCE(5, h) = 7.0;
  DOWNSTREAM_HEAD_ELEVATIONS();
  JUNCTION_SOURCE_DOWN(T2, HEAT_SOURCE);
  const double expected[] = {24, 48, 48, 7};
  for (int k = 2; k <= 5; ++k) EXPECT_DOUBLE_EQ(HEAT_SOURCE(k, h), expected[k - 2]) << "layer " << k;
}

// Each cell's flow carries the values of the column it comes from, mixed by
// the widths and overlaps of the branch layers it spans; the surface layer
// weighs with its cell area. Water flowing back takes the values beyond.
TEST_F(Junction, SourceTransfersTakeTheUpwindColumn) {
  overlap_columns(ds);
  overlap_columns(us);
  CELL_AREA(2, ds) = CELL_AREA(2, us) = 30.0;  // three times the width of 1 m
  for (int k = 2; k <= 5; ++k) {
    T2(k, ds) = T2(k, us - 1) = 10.0 * (k - 1);
    T2(k, ds + 1) = T2(k, us) = 100.0 + k;
  }
  // The first joining cell takes 1.5 times the layer flow: all of layer 2
  // (area 30) and half of layer 3 (width 10 x 0.5 m).
  const double mean = (30.0 * 10.0 + 5.0 * 20.0) / 35.0;
  const double back = (30.0 * 102.0 + 5.0 * 103.0) / 35.0;
  struct {
    double q;
    double down, up;  // change of the first joining cell's source
  } cases[] = {
      {1.0, 1.5 * mean, -1.5 * mean},    // out of the branch downstream; out of h upstream
      {-1.0, -1.5 * back, 1.5 * back},   // back flows: from beyond DS, and from US itself
      {0.0, 0.0, 0.0},                   // no flow, no change
  };
  for (const auto& c : cases) {
    HEAT_SOURCE.fill(0.0);
    BOUNDARY_SOURCE_SINK.fill(0.0);
    head_flows(DOWNSTREAM_HEAD_STEP_VOLUME, {c.q, c.q, c.q, c.q});
    head_flows(UPSTREAM_HEAD_STEP_VOLUME, {c.q, c.q, c.q, c.q});
    DOWNSTREAM_HEAD_ELEVATIONS();
    UPSTREAM_HEAD_ELEVATIONS();
    JUNCTION_SOURCE_DOWN(T2, HEAT_SOURCE);
    EXPECT_NEAR(HEAT_SOURCE(2, h), c.down, 1e-12) << "down, flow " << c.q;
    HEAT_SOURCE.fill(0.0);
    JUNCTION_SOURCE_UP(T2, HEAT_SOURCE);
    EXPECT_NEAR(HEAT_SOURCE(2, h), c.up, 1e-12) << "up, flow " << c.q;
  }
}

// A rule-B cell whose overlaps have no area takes the straddling layer's value.
TEST_F(Junction, SourceTransferWithoutOverlapAreaTakesTheStraddlingLayer) {
  overlap_columns(ds);
  for (int k = 2; k <= 5; ++k) BATHYMETRY_WIDTH(k, ds) = 0.0;
  CELL_AREA(2, ds) = 0.0;
  for (int k = 2; k <= 5; ++k) T2(k, ds) = 10.0 * k;
  head_flows(DOWNSTREAM_HEAD_STEP_VOLUME, {1, 2, 3, 4});
  DOWNSTREAM_HEAD_ELEVATIONS();
  JUNCTION_SOURCE_DOWN(T2, HEAT_SOURCE);
  EXPECT_DOUBLE_EQ(HEAT_SOURCE(2, h), 2.0 * 30.0);  // straddling layer 3
  EXPECT_DOUBLE_EQ(HEAT_SOURCE(3, h), 4.0 * 50.0);  // straddling layer 5
  EXPECT_DOUBLE_EQ(HEAT_SOURCE(4, h), 4.0 * 50.0);  // the bottom layer, below its last boundary
}

class JunctionFill : public Junction {
 protected:
  JunctionFill() {
    NACTIVE_CONSTITUENTS = 1;
    ACTIVE_CONSTITUENT_LIST(1) = 1;
  }
  ~JunctionFill() override { NACTIVE_CONSTITUENTS = 0; }
  // Temperatures (both levels, T1 shifted by 1) and concentration (twice T2)
  // of the joining segment, layers 2.. .
  static void joining_values(const std::vector<double>& t) {
    for (std::size_t n = 0; n < t.size(); ++n) {
      const int k = static_cast<int>(n) + 2;
      T2(k, h) = t[n];
      T1(k, h) = t[n] + 1.0;
      CONSTITUENT_CONCENTRATION_OLD(k, h, 1) = 2.0 * t[n];
    }
  }
  static void expect_cell(int k, int i, double t) {
    EXPECT_DOUBLE_EQ(T2(k, i), t) << "layer " << k;
    EXPECT_DOUBLE_EQ(T1(k, i), t + 1.0) << "layer " << k;
    EXPECT_DOUBLE_EQ(CONSTITUENT_CONCENTRATION_OLD(k, i, 1), 2.0 * t) << "layer " << k;
    EXPECT_DOUBLE_EQ(CONSTITUENT_CONCENTRATION_NEW(k, i, 1), 2.0 * t) << "layer " << k;
    EXPECT_DOUBLE_EQ(CONSTITUENT_CONCENTRATION(k, i, 1), 2.0 * t) << "layer " << k;
  }
  // Values that a cell left alone keeps (those of -1 degC).
  static void mark(int i) {
    for (int k = 1; k <= NLAYERS; ++k) {
      T2(k, i) = -1.0;
      T1(k, i) = 0.0;
      CONSTITUENT_CONCENTRATION_OLD(k, i, 1) = CONSTITUENT_CONCENTRATION_NEW(k, i, 1) =
          CONSTITUENT_CONCENTRATION(k, i, 1) = -2.0;
    }
  }
};

// Upstream: the boundary segment's first layer copies the surface layer, the
// 2 m layer below is the mean of 20 and 10 degC, and the thin layer within
// the last joining layer copies it.
TEST_F(JunctionFill, UpstreamBoundarySegmentMeansAndCopies) {
  column(us, 2, {10, 9, 7, 6.5}, 10.0);
  column(h, 1, {10, 9, 8, 6, 5}, 10.0);
  joining_values({30, 20, 10, 4});
  JUNCTION_GHOST_UP();
  expect_cell(2, us - 1, 30.0);
  expect_cell(3, us - 1, 15.0);
  expect_cell(4, us - 1, 10.0);
}

// A joining column shallower than the branch: both fills stop where it ends
// and leave the deeper cells of the boundary segment as they were.
TEST_F(JunctionFill, FillsStopWhereTheJoiningColumnEnds) {
  column(us, 2, {10, 9, 7, 6, 5, 4}, 10.0);
  column(ds, 2, {10, 9, 7, 6, 5, 4}, 10.0);
  column(h, 1, {10, 9, 8, 7}, 10.0);
  joining_values({30, 20, 10});
  mark(us - 1);
  mark(ds + 1);
  JUNCTION_GHOST_UP();
  JUNCTION_GHOST_DOWN();
  for (int i : {us - 1, ds + 1}) {
    expect_cell(2, i, 30.0);
    expect_cell(3, i, 15.0);
    for (int k = 4; k <= 5; ++k) expect_cell(k, i, -1.0);
  }
}

// Overlaps without area: upstream the cell copies the straddling layer,
// downstream it keeps its value and the fill ends.
TEST_F(JunctionFill, FillWithoutOverlapArea) {
  column(us, 2, {10, 9, 7, 6}, 10.0);
  column(ds, 2, {10, 9, 7, 6}, 10.0);
  column(h, 1, {10, 9, 8, 6.5, 5}, 10.0);
  for (int k = 3; k <= 5; ++k) BATHYMETRY_WIDTH(k, h) = 0.0;
  joining_values({30, 20, 10, 4});
  mark(us - 1);
  mark(ds + 1);
  JUNCTION_GHOST_UP();
  JUNCTION_GHOST_DOWN();
  expect_cell(3, us - 1, 10.0);
  expect_cell(4, us - 1, 4.0);
  expect_cell(3, ds + 1, -1.0);
  expect_cell(4, ds + 1, -1.0);
}

// The boundary columns of a branch of waterbody 2 whose ends join segment h of
// waterbody 1: heads at both ends and a continued upstream end take the
// joining column by elevation, not by layer number (the branch's layer 2
// from 10 m to 8 m holds the joining surface layer and half a metre of the
// layer below); a head column's density follows its new temperature, a
// continued branch's inflow takes the mapped surface cell.
TEST_F(JunctionFill, BoundaryColumnsOfAnotherWaterbodyFollowTheOverlap) {
  FRESH(1) = FRESH(2) = true;
  column(us, 2, {10, 8, 7, 6}, 10.0);
  column(ds, 2, {10, 8, 7, 6}, 10.0);
  column(h, 1, {10, 8.5, 7, 5.5, 4}, 10.0);
  KBOT(us - 1) = KBOT(us);
  KBOT(ds + 1) = KBOT(ds);
  UPSTREAM_HEAD_BRANCH(3) = DOWNSTREAM_HEAD_BRANCH(3) = 1;
  joining_values({30, 20, 10, 4});
  const double mapped[] = {(15.0 * 30.0 + 5.0 * 20.0) / 20.0, 20.0, 10.0};  // layers 2-4
  mark(us - 1);
  mark(ds + 1);
  BOUNDARY_COLUMNS();
  for (int i : {us - 1, ds + 1}) {
    for (int k = 2; k <= 4; ++k) {
      expect_cell(k, i, mapped[k - 2]);
      EXPECT_EQ(RHO(k, i), WATER_DENSITY(T2(k, i), std::max(0.0, DISSOLVED_SOLIDS_CONCENTRATION(k, i)), 0.0))
          << "segment " << i << ", layer " << k;
    }
  }
  EXPECT_EQ(LOOP_FIRST_SEGMENT, us - 1);
  EXPECT_EQ(LOOP_LAST_SEGMENT, ds + 1);

  UPSTREAM_HEAD_BOUNDARY(3) = BRANCH_UPSTREAM_INTERNAL_HEAD(3) = false;
  BRANCH_UPSTREAM_FLOW_BOUNDARY(3) = BRANCH_UPSTREAM_LINKED(3) = true;
  mark(us - 1);
  BOUNDARY_COLUMNS();
  for (int k = 2; k <= 4; ++k) expect_cell(k, us - 1, mapped[k - 2]);
  EXPECT_DOUBLE_EQ(TIN(3), mapped[0] + 1.0);
  EXPECT_DOUBLE_EQ(CIN(1, 3), 2.0 * mapped[0]);
  EXPECT_EQ(LOOP_FIRST_SEGMENT, us);
}

// The face velocities of a branch continuing a branch of another waterbody
// carry exactly the joining segment's outflow, whatever the two layerings:
// thinner, thicker, deeper or shallower joining layers, a joining column
// that ends exactly on or inside a branch layer, a one-layer joining column.
TEST_F(Junction, FaceAverageConservesTheFlow) {
  struct Case {
    const char* name;
    std::vector<double> branch, joining;
  } cases[] = {
      {"identical", {10, 9, 8, 7, 6}, {10, 9, 8, 7, 6}},
      {"branch finer", {10, 9.5, 9, 8.5, 8, 7.5, 7, 6.5, 6}, {10, 9, 8, 7, 6}},
      {"branch coarser", {10, 8, 6}, {10, 9, 8, 7, 6}},
      {"joining deeper", {10, 9, 8, 7, 6}, {10, 8.5, 7, 5.5}},
      {"joining shallower, ends on a boundary", {10, 8, 6, 4}, {10, 9, 8, 7}},
      {"joining shallower, rest one layer down", {10, 9, 8, 7, 6, 5}, {10, 8.5, 7}},
      {"joining ends inside a layer", {10, 9.5, 7.5, 6}, {10, 9, 8}},
      {"one-layer joining column", {10, 9, 8}, {10, 5}},
  };
  const int hf = 4;  // last segment of branch 1
  UPSTREAM_HEAD_SEGMENT(3) = hf;
  for (const Case& c : cases) {
    U.fill(0.0);
    column(us, 2, c.branch, 9.8, 12.0);
    column(hf, 1, c.joining, 9.8, 8.0);
    KBOT(us - 1) = KBOT(us);
    for (int k = 2; k <= NLAYERS; ++k) {
      BHR(k, us - 1) = BHR(k, us);
      FULL_FACE_AREA(k, us - 1) = FULL_FACE_AREA(k, us);
    }
    double joining = 0.0;
    for (int j = 2; j <= KBOT(hf); ++j) {
      U(j, hf) = 0.05 * j + 0.01 * j * j;
      joining += U(j, hf) * BHR(j, hf);
    }
    JUNCTION_FACE_AVERAGE();
    double branch = 0.0;
    for (int k = 2; k <= KBOT(us); ++k) branch += U(k, us - 1) * BHR(k, us - 1);
    EXPECT_NEAR(branch, joining, 1e-14 * joining) << c.name;
  }
}

// Identical layerings give every branch layer the flow of its twin.
TEST_F(Junction, FaceAverageCopiesIdenticalLayers) {
  UPSTREAM_HEAD_SEGMENT(3) = 4;
  column(us, 2, {10, 9, 8, 7}, 9.8, 12.0);
  column(4, 1, {10, 9, 8, 7}, 9.8, 8.0);
  for (int k = 2; k <= NLAYERS; ++k) BHR(k, us - 1) = BHR(k, us);
  for (int j = 2; j <= 4; ++j) U(j, 4) = 0.1 * j;
  JUNCTION_FACE_AVERAGE();
  for (int k = 2; k <= 4; ++k)
    EXPECT_NEAR(U(k, us - 1) * BHR(k, us - 1), U(k, 4) * BHR(k, 4), 1e-15) << "layer " << k;
}

}  // namespace
}  // namespace tv
