// The sloped-wall geometry of one segment: areas between elevations and the
// surface deviation that holds the area the water-surface solve moved.
// Segment 1 has six layers of 1 m on a floor at 100 m, centre widths 20, 20,
// 16, 10 in layers 1-4 (bottom layer 4) and face widths 20, 18, 13, 5 below
// layers 1-4, the widths of the flat example with trapezoidal cells.
#include <gtest/gtest.h>

#include <cmath>

#include "numerics/surface_geometry.h"
#include "setup/grid_fixture.h"

namespace tv {
namespace {

using namespace tv::testing;

class SlopedWallSegment : public ::testing::Test {
 protected:
  SlopedWallSegment() : arrays_(tuple()) {
    const double centre[] = {20, 20, 16, 10, 10, 10};
    const double face[] = {20, 18, 13, 5, 10, 10};
    for (int k = 1; k <= 6; ++k) {
      LAYER_HEIGHT(k, 1) = 1.0;
      LAYER_TOP_ELEVATION(k, 1) = 106.0 - k;
      BATHYMETRY_WIDTH(k, 1) = centre[k - 1];
      LAYER_BOTTOM_WIDTH(k, 1) = face[k - 1];
    }
    FULL_CELL_AREA(1, 1) = 20.0;
    for (int k = 2; k <= 5; ++k)
      FULL_CELL_AREA(k, 1) = 0.25 * (face[k - 2] + 2.0 * centre[k - 1] + face[k - 1]);
    KBOT(1) = 4;
    I = 1;
    JW = 1;
  }
  static DimensionTuple tuple() {
    DimensionTuple d;
    d.waterbodies = d.branches = d.segments = 1;
    d.layers = 6;
    return d;
  }
  // Area and width between two elevations.
  static std::pair<double, double> between(double upper, double lower) {
    double area = 0.0, width = 0.0;
    VOLUME_BETWEEN_ELEVATIONS(upper, lower, area, width);
    return {area, width};
  }
  ModelArrays arrays_;
};

TEST_F(SlopedWallSegment, AreasBetweenElevations) {
  struct Case {
    double upper, lower, area, width;
    const char* what;
  } cases[] = {
      {103.4, 103.1, 18 * 0.3 + 0.5 * 4 * (0.16 - 0.01), 19.6, "both in the lower half of layer 2"},
      {103.4, 102.0, 23.27, 19.6, "the surface cell of the flat example"},
      {103.0, 101.0, 15.75 + 9.5, 18.0, "at a layer top: the face width"},
      {103.5, 103.0, 18 * 0.5 + 0.5 * 4 * 0.25, 20.0, "at the middle of a layer: the centre width"},
      {103.1, 103.4, -(18 * 0.3 + 0.5 * 4 * (0.16 - 0.01)), 18.4, "lower above upper"},
      {104.7, 104.0, 14.0, 20.0, "in layer 1, whose walls are vertical"},
      {101.3, 101.0, 5 * 0.3 + 0.5 * 10 * 0.09, 8.0, "within the bottom layer, from its bottom face"},
      {101.3, 100.5, 5 * 0.3 + 0.5 * 10 * 0.09, 8.0, "below the bottom face counts as the bottom face"},
  };
  for (const Case& c : cases) {
    auto [area, width] = between(c.upper, c.lower);
    EXPECT_NEAR(area, c.area, 1e-12 * std::fabs(c.area)) << c.what;
    EXPECT_NEAR(width, c.width, 1e-12 * c.width) << c.what;
  }
}

// Surface layer 3 (top face 103 m, centre width 16 m): the surface moves from
// SZ through a width that narrows downwards.
class SurfaceDepth : public SlopedWallSegment {
 protected:
  double solve(double sz, double z, double face_width) {
    KT = 3;
    LAYER_BOTTOM_WIDTH(3, 1) = face_width;
    CELL_WIDTH(3, 1) = 16.0;
    SZ(1) = sz;
    Z(1) = z;
    a0_ = ((103.0 - sz) - (103.0 - z)) * 16.0;
    SURFACE_DEPTH_FROM_VOLUME();
    return Z(1);
  }
  // The area between the old and the new surface at the sloped width.
  double held(double face_width) const {
    const double sl = (16.0 - face_width) / 0.5;
    const double x = Z(1) - SZ(1);
    return 16.0 * x - 0.5 * sl * x * x;
  }
  double a0_ = 0.0;
};

TEST_F(SurfaceDepth, HoldsTheMovedAreaUnderTheSlopedWall) {
  for (double face : {13.0, 18.0}) {  // walls narrowing and widening downwards
    const double z = solve(0.2, 0.5, face);
    EXPECT_NEAR(held(face), a0_, 1e-12) << face;
    EXPECT_NEAR(z, 0.5, 0.05) << "the root near the constant-width answer, face " << face;
  }
  EXPECT_EQ(KTI(1), 3);
}

TEST_F(SurfaceDepth, UnmovedSurfaceStays) {
  EXPECT_NEAR(solve(0.2, 0.2, 13.0), 0.2, 1e-15);
}

TEST_F(SurfaceDepth, VerticalWallsOrTooLargeAnAreaKeepTheConstantWidth) {
  EXPECT_NEAR(solve(0.2, 0.5, 16.0), 0.5, 1e-14);  // no wall gradient
  EXPECT_NEAR(solve(0.2, 2.0, 13.0), 2.0, 1e-14);  // more than the narrowing half holds
}

TEST_F(SurfaceDepth, SurfaceAboveLayerTwoIsHeldByLayerOne) {
  solve(0.2, -1.5, 13.0);
  EXPECT_GT(103.0 - Z(1), 104.0);
  EXPECT_EQ(KTI(1), 1);
}

}  // namespace
}  // namespace tv
