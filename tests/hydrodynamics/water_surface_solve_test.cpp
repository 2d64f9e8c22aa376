// The water-surface solve of a branch on small hand-built grids: the
// tridiagonal system of three segments against its solution by hand, an
// inflow into a one-segment branch, the boundary segments of each end kind,
// and the layer that holds a surface.
#include <gtest/gtest.h>

#include "branch_fixture.h"
#include "hydrodynamics/water_surface_solve.h"

namespace tv {
namespace {

using namespace tv::testing;

// Six layers (top of layer k at 106 - k), 10 m wide in layers 2-4, segments
// of 1000 m: the surface storage of a segment is 1e4 m^2. The surface at
// 103.5 m lies in layer 2, above the top of the surface layer 3.
class ThreeSegments : public ::testing::Test {
 protected:
  ThreeSegments() : arrays_(branch_tuple(8, 6, 2)) {
    build_branch(3, 103.5, {0, 10, 10, 10, 0, 0});
    DLT = 10.0;
    z0_ = Z(2);
  }
  // Face sums that make each pressure coupling of a row rho g dt^2 A / (2 Xc) = 1e4.
  void couple_faces() {
    const double a = 2.0e4 / (9.81 * DLT * DLT);
    Z_EQ_AREA_DENSITY_SUM(2) = a;
    Z_EQ_AREA_DENSITY_SUM(3) = a;
  }
  ModelArrays arrays_;
  double z0_ = 0.0;
};

TEST_F(ThreeSegments, SolvesTheSystemWorkedByHand) {
  // Normalised by 1e4 the rows are [2 -1 0; -1 3 -1; 0 -1 2], whose inverse
  // is [5 2 1; 2 4 2; 1 2 5] / 8.
  struct Case {
    double qin, momentum;
    double dz[3];
    const char* what;
  } cases[] = {
      {10.0, 0.0, {-0.00625, -0.0025, -0.00125}, "an inflow of 10 m^3/s raises the surface, most at the inlet"},
      {0.0, 1.0, {0.00375, -0.0025, -0.00125}, "a downstream force at the first face moves water downstream"},
      {0.0, 0.0, {0.0, 0.0, 0.0}, "still water stays"},
  };
  for (const Case& c : cases) {
    for (int i = 1; i <= 5; ++i) {
      Z(i) = z0_;
      Z_EQ_RHS(i) = Z_EQ_MOMENTUM_SUM(i) = Z_EQ_AREA_DENSITY_SUM(i) = 0.0;
    }
    couple_faces();
    QIN(1) = c.qin;
    Z_EQ_MOMENTUM_SUM(2) = c.momentum;
    SOLVE_WATER_SURFACE();
    double stored = 0.0;
    for (int n = 0; n < 3; ++n) {
      EXPECT_NEAR(Z(n + 2) - z0_, c.dz[n], 1e-14) << c.what << ", segment " << n + 2;
      stored += 1e4 * (z0_ - Z(n + 2));
    }
    EXPECT_NEAR(stored, c.qin * DLT, 1e-9) << c.what << ": the volume that came in";
    // flow ends: the boundary segments follow their neighbours
    EXPECT_EQ(Z(1), Z(2)) << c.what;
    EXPECT_EQ(Z(5), Z(4)) << c.what;
  }
}

// The boundary segments of head ends. Segments 7 and 8 stand for the
// receiving branch 2 (same layer elevations), 8 being its first active segment.
TEST_F(ThreeSegments, BoundarySegmentsOfHeadEnds) {
  for (int k = 1; k <= 6; ++k) LAYER_TOP_ELEVATION(k, 7) = LAYER_TOP_ELEVATION(k, 8) = LAYER_TOP_ELEVATION(k, 2);
  SLOPE_COSINE(2) = 1.0;
  // The surface layer is 3 (top 103 m); the surface at 103.5 m lies in layer 2.
  ASSERT_EQ(KT, 3);
  const double el = LAYER_TOP_ELEVATION(KT, 2);
  auto ends = [](int up, int down) {
    branch(1, 2, 4, 0.0, up, down);
    UPSTREAM_HEAD_BRANCH(1) = DOWNSTREAM_HEAD_BRANCH(1) = 2;
    UPSTREAM_HEAD_WATERBODY(1) = DOWNSTREAM_HEAD_WATERBODY(1) = 1;
  };
  struct Case {
    int up, down;
    double z_head;  // Z of the joining segment in use
    int boundary;
    double z;  // expected Z of the boundary segment
    int kti;
    const char* what;
  } cases[] = {
      {-1, 0, 0.0, 1, 0.3, 2, "external upstream head: Z from ELUH, ELWS and KTI untouched"},
      {0, -1, 0.0, 5, 0.2, 2, "external downstream head: Z from ELDH"},
      {7, 0, -1.2, 1, -1.2, 2, "internal upstream head above the top of layer 2: KTI 2"},
      {0, 7, 0.1, 5, 0.1, 3, "internal downstream head: the segment in use, not the one on the card"},
      {0, 7, 2.7, 5, -0.5, 2, "receiving surface below the bottom of DS: the branch's own surface"},
  };
  for (const Case& c : cases) {
    ends(c.up, c.down);
    UPSTREAM_HEAD_SEGMENT(1) = 7;
    DOWNSTREAM_HEAD_SEGMENT(1) = 7;
    CURRENT_DOWNSTREAM_HEAD_SEGMENT(1) = 8;
    for (int i = 1; i <= 5; ++i) {
      Z(i) = z0_;
      ELWS(i) = 103.5;
      KTI(i) = 2;
      Z_EQ_RHS(i) = Z_EQ_MOMENTUM_SUM(i) = Z_EQ_AREA_DENSITY_SUM(i) = 0.0;
    }
    Z(7) = c.up > 0 ? c.z_head : 9.0;
    Z(8) = c.z_head;
    ELUH(1) = el - 0.3;
    ELDH(1) = el - 0.2;
    SOLVE_WATER_SURFACE();
    EXPECT_NEAR(Z(c.boundary), c.z, 1e-14) << c.what;
    const bool external = (c.up == -1) || (c.down == -1);
    EXPECT_NEAR(ELWS(c.boundary), external ? 103.5 : el - c.z, 1e-12) << c.what;
    EXPECT_EQ(KTI(c.boundary), c.kti) << c.what;
    for (int i = 2; i <= 4; ++i) EXPECT_NEAR(Z(i), z0_, 1e-15) << c.what << ": uncoupled segments stay";
  }
}

// A sloped branch whose upstream end joins segment 7 of branch 2, the whole
// lake level at 103.5 m: the layer faces of US-1 stand a segment length above
// those of US, as the initial geometry builds them, so the surface at US-1 is
// the joining surface itself; a lower one would drain the branch at rest
// into the junction.
TEST_F(ThreeSegments, SlopedBranchAtRestKeepsItsJunctionLevel) {
  const double slope = 4e-4;
  branch(1, 2, 4, slope, 7, 0);
  UPSTREAM_HEAD_BRANCH(1) = 2;
  UPSTREAM_HEAD_WATERBODY(1) = 1;
  SLOPE_COSINE(2) = 1.0;
  const double sn = SLOPE_SINE(1), cs = SLOPE_COSINE(1);
  for (int k = 1; k <= 6; ++k) {
    LAYER_TOP_ELEVATION(k, 1) = LAYER_TOP_ELEVATION(k, 2) + sn * SEGMENT_LENGTH(2);
    LAYER_TOP_ELEVATION(k, 7) = LAYER_TOP_ELEVATION(k, 2) + sn * SEGMENT_LENGTH(2) * 0.5;
  }
  Z(7) = LAYER_TOP_ELEVATION(KT, 7) - 103.5;
  for (int i = 2; i <= 4; ++i) Z_EQ_RHS(i) = Z_EQ_MOMENTUM_SUM(i) = Z_EQ_AREA_DENSITY_SUM(i) = 0.0;
  SOLVE_WATER_SURFACE();
  EXPECT_NEAR(ELWS(1), 103.5, 1e-12);
  EXPECT_NEAR(Z(1), (LAYER_TOP_ELEVATION(KT, 1) - 103.5) / cs, 1e-12);
}

TEST(WaterSurfaceSolve, InflowIntoOneSegmentBranchRaisesItsSurface) {
  ModelArrays arrays(branch_tuple(3, 6));
  build_branch(1, 103.5, {0, 10, 10, 10, 0, 0});
  DLT = 60.0;
  const double z0 = Z(2);
  QIN(1) = 5.0;
  Z_EQ_RHS(2) = 1.0;  // a net outflow of 1 m^3/s besides the inflow
  SOLVE_WATER_SURFACE();
  EXPECT_NEAR(Z(2), z0 - 60.0 * 4.0 / 1e4, 1e-15);
  EXPECT_EQ(Z(1), Z(2));
  EXPECT_EQ(Z(3), Z(2));
}

// Segment 2 of the six-layer grid: layers 2-4 (tops 104, 103, 102), bottom
// face at 101.
TEST_F(ThreeSegments, SurfaceLayerAtItsEdges) {
  struct Case {
    double elws;
    int kti;
    const char* what;
  } cases[] = {
      {105.5, 2, "above the top of layer 2"},
      {104.0, 2, "at the top of layer 2"},
      {103.5, 2, "inside layer 2"},
      {103.0, 2, "at the bottom face of layer 2"},
      {102.999, 3, "just below it"},
      {101.5, 4, "inside the bottom layer"},
      {101.0, 4, "at the bottom face"},
      {99.0, 4, "below the bottom face: never below the bottom layer"},
  };
  for (const Case& c : cases) {
    ELWS(2) = c.elws;
    KTI(2) = 0;
    FIND_SURFACE_LAYER(2);
    EXPECT_EQ(KTI(2), c.kti) << c.what;
  }
}

}  // namespace
}  // namespace tv
