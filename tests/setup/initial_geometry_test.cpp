// The initial geometry on small grids set by hand: the flat one-segment
// example with rectangular and trapezoidal cells, face elevations across the
// junctions of sloped branches, and the bottom layers and boundary widths at
// junctions within and across waterbodies.
#include <gtest/gtest.h>

#include <cmath>

#include "common/errors.h"
#include "grid_fixture.h"
#include "setup/initial_geometry.h"

namespace tv {
namespace {

using namespace tv::testing;

void expect_rel(double actual, double expected, const char* what) {
  EXPECT_NEAR(actual, expected, 1e-12 * std::fabs(expected)) << what;
}

// Six layers of 1 m on a floor at 100 m (faces of layers 5..1 at 101..105),
// widths 20, 16, 10, 0 in layers 2-5, one segment of 1000 m with boundary
// segments alike, the surface at 103.4 m.
DimensionTuple flat_tuple() {
  DimensionTuple d;
  d.waterbodies = 1;
  d.branches = 1;
  d.segments = 3;
  d.layers = 6;
  d.datesmax = 1;
  return d;
}

void flat_example(bool trapezoidal) {
  waterbody(1, 1, 1, 100.0, 1);
  branch(1, 2, 2);
  layer_heights(1, {1, 1, 1, 1, 1, 1});
  for (int i = 1; i <= 3; ++i) segment(i, 1000.0, 103.4, {0, 20, 16, 10, 0, 0});
  TRAP(1) = trapezoidal;
  finish_bathymetry();
  INITIAL_GEOMETRY();
}

TEST(InitialGeometry, FlatExampleWithRectangularCells) {
  ModelArrays arrays(flat_tuple());
  flat_example(false);
  for (int k = 1; k <= 6; ++k) EXPECT_EQ(LAYER_TOP_ELEVATION(k, 2), 106.0 - k);
  EXPECT_EQ(KBOT(2), 4);
  EXPECT_EQ(WATERBODY_SURFACE_LAYER(1), 3);
  EXPECT_EQ(KTI(2), 2);
  expect_rel(Z(2), -0.4, "Z");
  expect_rel(H2(3, 2), 1.4, "H2(KT)");
  expect_rel(CELL_AREA(3, 2), 24.0, "surface cell area");
  expect_rel(CELL_WIDTH(3, 2), 20.0, "surface width");
  expect_rel(active_volume(1), 34000.0, "active volume");
  expect_rel(ELKT(1), 103.4, "ELKT");
  // The bottom layer's lower face has the bottom layer's own width.
  expect_rel(LAYER_BOTTOM_WIDTH(4, 2), 10.0, "bottom face");
  EXPECT_EQ(CELL_BOTTOM_WIDTH(4, 2), 10.0);
  EXPECT_EQ(CELL_BOTTOM_WIDTH(3, 2), 6.0);
  EXPECT_EQ(NACTIVE_CELLS, 2);
  EXPECT_EQ(CUS(1), 2);
}

TEST(InitialGeometry, FlatExampleWithTrapezoidalCells) {
  ModelArrays arrays(flat_tuple());
  flat_example(true);
  const double bottom_widths[] = {20, 18, 13, 5, 10};
  for (int k = 1; k <= 5; ++k) expect_rel(LAYER_BOTTOM_WIDTH(k, 2), bottom_widths[k - 1], "bottom width");
  expect_rel(CELL_WIDTH(3, 2), 19.6, "surface width");
  expect_rel(CELL_AREA(3, 2), 23.27, "surface cell area");
  expect_rel(active_volume(1), 33270.0, "active volume");
  // Layer 1 is rectangular in both forms.
  expect_rel(CELL_AREA(1, 2), 20.0, "layer 1");
  // The channel-bottom strips follow the rectangular rule for these cells too.
  EXPECT_EQ(CELL_BOTTOM_WIDTH(4, 2), 10.0);
  EXPECT_EQ(CELL_BOTTOM_WIDTH(2, 2), 4.0);
  EXPECT_EQ(CELL_BOTTOM_WIDTH(1, 2), 0.0);
}

// A surface layer that holds the surface itself, and a surface above the top
// of layer 2: Z stays consistent with the water surface.
TEST(InitialGeometry, SurfaceHeightsReferToTheWaterbodySurfaceLayer) {
  ModelArrays arrays(flat_tuple());
  waterbody(1, 1, 1, 100.0, 1);
  branch(1, 2, 2);
  layer_heights(1, {1, 1, 1, 1, 1, 1});
  segment(1, 1000.0, 101.5, {0, 20, 16, 10, 8, 0});
  segment(2, 1000.0, 104.5, {0, 20, 16, 10, 8, 0});
  segment(3, 1000.0, 103.0, {0, 20, 16, 10, 8, 0});
  finish_bathymetry();
  INITIAL_GEOMETRY();
  // The lowest surface (segment 1, 101.5 m) sets the surface layer 5.
  EXPECT_EQ(WATERBODY_SURFACE_LAYER(1), 5);
  EXPECT_EQ(KTI(1), 4);
  EXPECT_EQ(KTI(2), 2);  // above the top of layer 2
  EXPECT_EQ(KTI(3), 2);  // level with the top of layer 3
  // ZMIN is the largest Z before the referral: 0 at segment 3.
  EXPECT_EQ(ZMIN(1), 0.0);
  EXPECT_EQ(IZMIN(1), 3);
  for (int i = 1; i <= 3; ++i) {
    expect_rel(LAYER_TOP_ELEVATION(5, i) - Z(i), ELWS(i), "surface identity");
    expect_rel(H2(5, i), ELWS(i) - 100.0, "surface cell thickness");
  }
  // Segment 2: the 0.5 m above layer 2 and the full layers 2-5.
  expect_rel(CELL_AREA(5, 2), 20 * 0.5 + 20 + 16 + 10 + 8, "surface cell above layer 2");
}

TEST(InitialGeometry, BoundarySegmentWithoutWidthTakesItsNeighboursBottom) {
  ModelArrays arrays(flat_tuple());
  waterbody(1, 1, 1, 100.0, 1);
  branch(1, 2, 2);
  layer_heights(1, {1, 1, 1, 1, 1, 1});
  segment(1, 0.0, 103.4, {});
  segment(2, 1000.0, 103.4, {0, 20, 16, 10, 0, 0});
  segment(3, 0.0, 103.4, {0, 20, 16, 10, 8, 0});
  finish_bathymetry();
  INITIAL_GEOMETRY();
  EXPECT_EQ(KBOT(1), 4);
  EXPECT_EQ(KBOT(3), 4);
  EXPECT_EQ(WATERBODY_MAX_BOTTOM_LAYER(1), 5);  // from the downstream boundary's own widths
  EXPECT_EQ(SEGMENT_LENGTH(1), 1000.0);
  EXPECT_EQ(SEGMENT_LENGTH(3), 1000.0);
}

// Two sloped branches: branch 1 (segments 2-4, 100 m each, external head
// downstream) is the reference on a floor of 50 m; branch 2 (segments 7-8,
// 50 m and 80 m) joins it by its downstream end (first rule) or by branch 1's
// upstream end at its last segment (second rule). Five layers of 2 m.
DimensionTuple two_branch_tuple(int segments) {
  DimensionTuple d;
  d.waterbodies = 1;
  d.branches = 2;
  d.segments = segments;
  d.layers = 5;
  d.datesmax = 1;
  return d;
}

void two_branch_bathymetry(int last_segment) {
  layer_heights(1, {2, 2, 2, 2, 2});
  for (int i = 1; i <= 5; ++i) segment(i, 100.0, 59.0, {0, 30, 20, 10, 0});
  segment(6, 50.0, 59.0, {0, 12, 8, 0, 0});
  segment(7, 50.0, 59.0, {0, 12, 8, 0, 0});
  for (int i = 8; i <= last_segment; ++i) segment(i, 80.0, 59.0, {0, 12, 8, 0, 0});
}

void expect_column(int i, double floor, double cs, const char* what) {
  for (int k = 5; k >= 1; --k) {
    const double e = floor + (5 - k) * 2.0 * cs;
    EXPECT_NEAR(LAYER_TOP_ELEVATION(k, i), e, 1e-12 * std::fabs(e)) << what << " layer " << k << " segment " << i;
  }
}

TEST(InitialGeometry, SlopedBranchJoinedByItsDownstreamEnd) {
  ModelArrays arrays(two_branch_tuple(9));
  waterbody(1, 1, 2, 50.0, 1);
  branch(1, 2, 4, 0.01, 0, -1);
  branch(2, 7, 8, 0.02, 0, 3);
  two_branch_bathymetry(9);
  finish_bathymetry();
  INITIAL_GEOMETRY();
  const double s1 = SLOPE_SINE(1), c1 = SLOPE_COSINE(1), s2 = SLOPE_SINE(2), c2 = SLOPE_COSINE(2);
  // Branch 1 upward from its downstream boundary segment.
  expect_column(4, 50.0, c1, "last segment on the bottom elevation");
  expect_column(3, 50.0 + s1 * 100.0, c1, "one spacing up");
  expect_column(2, 50.0 + s1 * 100.0 + s1 * 100.0, c1, "two spacings up");
  expect_column(1, LAYER_TOP_ELEVATION(5, 2), c1, "flow boundary level with the first segment");
  expect_column(5, 50.0 - s1 * 100.0, c1, "head boundary one length lower");
  // Branch 2 from segment 3 of branch 1.
  const double e8 = LAYER_TOP_ELEVATION(5, 3) + s2 * (80.0 + 100.0) * 0.5;
  expect_column(8, e8, c2, "junction seed");
  expect_column(7, e8 + s2 * (50.0 + 80.0) * 0.5, c2, "upward from the junction");
  expect_column(6, LAYER_TOP_ELEVATION(5, 7), c2, "flow boundary");
  expect_column(9, e8 - s2 * 80.0, c2, "internal head boundary");
  EXPECT_EQ(BRANCH_ELEVATIONS_SET(2), 1);
  EXPECT_EQ(DOWNSTREAM_HEAD_BRANCH(2), 1);
  EXPECT_EQ(DOWNSTREAM_HEAD_WATERBODY(2), 1);
}

TEST(InitialGeometry, SlopedBranchJoinedByTheOtherBranchsUpstreamEnd) {
  ModelArrays arrays(two_branch_tuple(9));
  waterbody(1, 1, 2, 50.0, 1);
  branch(1, 2, 4, 0.01, 8, -1);
  branch(2, 7, 8, 0.02, 0, 0);
  two_branch_bathymetry(9);
  finish_bathymetry();
  INITIAL_GEOMETRY();
  const double s1 = SLOPE_SINE(1), c1 = SLOPE_COSINE(1), s2 = SLOPE_SINE(2), c2 = SLOPE_COSINE(2);
  const double e2 = 50.0 + s1 * 100.0 + s1 * 100.0;
  expect_column(2, e2, c1, "first segment of the reference branch");
  expect_column(1, e2 + s1 * 100.0, c1, "internal head boundary one length higher");
  const double e8 = e2 + (s1 * 100.0 + s2 * 80.0) * 0.5;
  expect_column(8, e8, c2, "seed from the first segment of branch 1");
  expect_column(7, e8 + s2 * (50.0 + 80.0) * 0.5, c2, "upward");
  expect_column(9, e8, c2, "flow boundary level with the last segment");
  EXPECT_EQ(UPSTREAM_HEAD_BRANCH(1), 2);
}

// Branch 1's upstream end joins segment 8 inside branch 2 (segments 7-10):
// branch 2 is built both ways from there and its boundary segments get the
// elevations of the other rules.
TEST(InitialGeometry, SlopedBranchBuiltBothWaysFromAJunctionInsideIt) {
  ModelArrays arrays(two_branch_tuple(11));
  waterbody(1, 1, 2, 50.0, 1);
  branch(1, 2, 4, 0.01, 8, -1);
  branch(2, 7, 10, 0.02, 0, -1);
  two_branch_bathymetry(11);
  finish_bathymetry();
  INITIAL_GEOMETRY();
  const double s1 = SLOPE_SINE(1), s2 = SLOPE_SINE(2), c2 = SLOPE_COSINE(2);
  const double e2 = 50.0 + s1 * 100.0 + s1 * 100.0;
  const double e8 = e2 + s1 * 100.0 * 0.5;
  expect_column(8, e8, c2, "junction segment");
  const double e9 = e8 - s2 * (80.0 + 80.0) * 0.5;
  expect_column(9, e9, c2, "downstream of the junction");
  const double e10 = e9 - s2 * (80.0 + 80.0) * 0.5;
  expect_column(10, e10, c2, "last segment");
  const double e7 = e8 + s2 * (50.0 + 80.0) * 0.5;
  expect_column(7, e7, c2, "upstream of the junction");
  expect_column(6, e7, c2, "upstream flow boundary");
  expect_column(11, e10 - s2 * 80.0, c2, "downstream head boundary");
  // The surface of the boundary segments is referred to their own faces.
  for (int i : {6, 11})
    EXPECT_NEAR(LAYER_TOP_ELEVATION(WATERBODY_SURFACE_LAYER(1), i) - Z(i) * c2, ELWS(i), 1e-12 * ELWS(i));
}

TEST(InitialGeometry, BranchThatNoJunctionReachesIsAnInputError) {
  ModelArrays arrays(two_branch_tuple(9));
  waterbody(1, 1, 2, 50.0, 1);
  branch(1, 2, 4, 0.01, 0, -1);
  branch(2, 7, 8, 0.02, 0, 0);
  two_branch_bathymetry(9);
  finish_bathymetry();
  control_file_lines(11, 40,
                     {card_line("BRANCH G", {"2", "4", "0", "-1", "0", "0", "1", "0.01"}),
                      card_line("BRANCH G", {"7", "8", "0", "0", "0", "0", "1", "0.02"})});
  try {
    INITIAL_GEOMETRY();
    FAIL() << "no input error";
  } catch (const InputError& e) {
    EXPECT_EQ(e.message(),
              "Input error in tv_con.npt, line 41, columns 25-40, UPSTREAM_HEAD_SEGMENT/DOWNSTREAM_HEAD_SEGMENT: "
              "branch 2 of a sloped waterbody joins no branch that its reference branch reaches "
              "\"       0       0\"");
  }
}

// A dry segment at the head of a sloped branch keeps its surface below its
// bottom and gets thin cells down to the surface layer.
TEST(InitialGeometry, DrySegmentOfASlopedBranchReachesTheSurfaceLayer) {
  DimensionTuple d = flat_tuple();
  d.segments = 5;
  ModelArrays arrays(d);
  waterbody(1, 1, 1, 100.0, 1);
  branch(1, 2, 4, 0.002);
  layer_heights(1, {1, 1, 1, 1, 1, 1});
  for (int i = 1; i <= 5; ++i) segment(i, 1000.0, 105.5, {0, 20, 16, 10, 0, 0});
  segment(2, 1000.0, 105.5, {0, 20, 0, 0, 0, 0});  // bottom at the top of layer 3
  finish_bathymetry();
  INITIAL_GEOMETRY();
  // Segment 2 lies 4 m higher than segment 4: its surface is in layer 4,
  // below its bottom, and sets the waterbody's surface layer.
  EXPECT_EQ(WATERBODY_SURFACE_LAYER(1), 5);
  EXPECT_EQ(KTI(2), 4);
  EXPECT_EQ(SEGMENT_ORIGINAL_BOTTOM_LAYER(2), 2);
  EXPECT_LT(ELWS(2), LAYER_TOP_ELEVATION(3, 2));
  EXPECT_EQ(KBOT(2), WATERBODY_SURFACE_LAYER(1));
  for (int k = 3; k <= 5; ++k) EXPECT_EQ(ADJUSTED_CELL_WIDTH(k, 2), 1e-6);
  EXPECT_EQ(ADJUSTED_CELL_WIDTH(2, 2), 20.0);
  EXPECT_TRUE(ONE_LAYER_SEGMENT(2));
}

// Branch 2 (waterbody 2, floor 100.5 m) ends at an internal head at segment 3
// of branch 1 (waterbody 1, floor 100 m): the widths of its downstream
// boundary segment follow the overlap of its layers with those of segment 3.
DimensionTuple two_waterbody_tuple() {
  DimensionTuple d;
  d.waterbodies = 2;
  d.branches = 2;
  d.segments = 10;
  d.layers = 6;
  d.datesmax = 1;
  return d;
}

void two_waterbodies(double floor2, const std::vector<double>& joined_widths) {
  waterbody(1, 1, 1, 100.0, 1);
  waterbody(2, 2, 2, floor2, 2);
  branch(1, 2, 4);
  branch(2, 7, 9, 0.0, 0, 3);
  layer_heights(1, {1, 1, 1, 1, 1, 1});
  layer_heights(2, {1, 1, 1, 1, 1, 1});
  for (int i = 1; i <= 5; ++i) segment(i, 100.0, 103.2, {0, 30, 20, 10, 5, 0});
  segment(3, 100.0, 103.2, joined_widths);
  for (int i = 6; i <= 10; ++i) segment(i, 100.0, floor2 + 3.2, {0, 8, 8, 8, 8, 0});
  finish_bathymetry();
  INITIAL_GEOMETRY();
}

TEST(InitialGeometry, BoundaryWidthsAcrossWaterbodiesFollowTheOverlap) {
  ModelArrays arrays(two_waterbody_tuple());
  two_waterbodies(100.5, {0, 30, 20, 10, 5, 0});
  const double expected[] = {30, 30, 25, 15, 7.5};
  for (int k = 1; k <= 5; ++k) expect_rel(BATHYMETRY_WIDTH(k, 10), expected[k - 1], "overlap width");
  EXPECT_EQ(DOWNSTREAM_HEAD_WATERBODY(2), 1);
  // Bottom of the top faces: segment 9's bottom layer top (101.5 m) is not
  // below segment 3's (101 m).
  EXPECT_EQ(KBOT(10), KBOT(9));
}

TEST(InitialGeometry, LayerBelowTheJoinedBottomCutsTheBoundarySegment) {
  ModelArrays arrays(two_waterbody_tuple());
  two_waterbodies(100.5, {0, 30, 20, 0, 0, 0});
  // Segment 3 ends at 102 m: layer 5 of the boundary segment (top 101.5 m)
  // lies below it.
  EXPECT_EQ(KBOT(10), 4);
  EXPECT_EQ(FACE_BOTTOM_LAYER(9), 4);
  expect_rel(BATHYMETRY_WIDTH(4, 10), 0.5 * 20 / 1.0 + 0.5 * 20, "last layer above the cut");
  expect_rel(BATHYMETRY_WIDTH(5, 10), 8.0, "width of its own segment below the cut");
}

// Waterbody 2 lies wholly below the floor of the joined segment: every layer
// of the boundary segment, layer 1 included, keeps a width of its own branch.
TEST(InitialGeometry, JoinedGridAboveTheBoundarySegmentKeepsItsOwnWidth) {
  ModelArrays arrays(two_waterbody_tuple());
  two_waterbodies(93.0, {0, 30, 20, 10, 5, 0});
  for (int k = 1; k <= 5; ++k) EXPECT_EQ(BATHYMETRY_WIDTH(k, 10), 8.0) << k;
}

TEST(InitialGeometry, BoundaryWidthsWithinAWaterbodyCopyTheJoinedSegment) {
  DimensionTuple d = two_waterbody_tuple();
  d.waterbodies = 1;
  ModelArrays arrays(d);
  waterbody(1, 1, 2, 100.0, 1);
  branch(1, 2, 4);
  branch(2, 7, 9, 0.0, 0, 3);
  layer_heights(1, {1, 1, 1, 1, 1, 1});
  for (int i = 1; i <= 5; ++i) segment(i, 100.0, 103.2, {0, 30, 20, 10, 5, 0});
  for (int i = 6; i <= 10; ++i) segment(i, 100.0, 103.2, {0, 8, 8, 0, 0, 0});
  finish_bathymetry();
  INITIAL_GEOMETRY();
  EXPECT_EQ(KBOT(10), 3);  // the smaller of the two bottoms
  for (int k = 1; k <= 5; ++k) EXPECT_EQ(BATHYMETRY_WIDTH(k, 10), BATHYMETRY_WIDTH(k, 3)) << k;
}

TEST(InitialGeometry, ActivePartOfABranchStartsAfterItsLastShallowSegment) {
  DimensionTuple d = flat_tuple();
  d.segments = 6;
  ModelArrays arrays(d);
  waterbody(1, 1, 1, 100.0, 1);
  branch(1, 2, 5, 0.0, 0, 0, 2);
  layer_heights(1, {1, 1, 1, 1, 1, 1});
  for (int i = 1; i <= 6; ++i) segment(i, 100.0, 103.4, {0, 20, 16, 10, 0, 0});
  segment(3, 100.0, 103.4, {0, 20, 16, 0, 0, 0});  // one layer below KT only
  finish_bathymetry();
  INITIAL_GEOMETRY();
  EXPECT_EQ(CUS(1), 4);
  EXPECT_EQ(NACTIVE_CELLS, 4);  // segments 4 and 5, layers 3-4
  EXPECT_EQ(MAX_ACTIVE_CELLS, 4);
}

TEST(InitialGeometry, RestartKeepsTheRestoredSurface) {
  ModelArrays arrays(flat_tuple());
  waterbody(1, 1, 1, 100.0, 1);
  branch(1, 2, 2);
  layer_heights(1, {1, 1, 1, 1, 1, 1});
  for (int i = 1; i <= 3; ++i) segment(i, 1000.0, 103.4, {0, 20, 16, 10, 0, 0});
  finish_bathymetry();
  RESTART_IN = true;
  WATERBODY_SURFACE_LAYER(1) = 4;
  for (int i = 1; i <= 3; ++i) {
    KTI(i) = 3;
    Z(i) = -0.25;
    H2(4, i) = 1.25;
  }
  ZMIN(1) = 7.0;
  IZMIN(1) = 9;
  INITIAL_GEOMETRY();
  EXPECT_EQ(WATERBODY_SURFACE_LAYER(1), 4);
  EXPECT_EQ(KTI(2), 3);
  EXPECT_EQ(Z(2), -0.25);
  EXPECT_EQ(H2(4, 2), 1.25);
  EXPECT_EQ(ZMIN(1), 7.0);
  EXPECT_EQ(IZMIN(1), 9);
  EXPECT_EQ(KBOT(2), 4);
  expect_rel(ELKT(1), 102.25, "ELKT from the restored Z");
  expect_rel(CELL_AREA(4, 2), 16.0 * 0.25 + 10.0, "surface cell from the restored state");
}

}  // namespace
}  // namespace tv
