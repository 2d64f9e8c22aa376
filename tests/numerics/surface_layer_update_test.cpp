// The surface-layer update after the water-surface solve: the area of each
// surface cell changes by the volume its net flow moved, wherever the surface
// ends up; the layer-2 warning; a zero thickness; a lowered segment gone dry.
#include <gtest/gtest.h>

#include <cmath>

#include "hydrodynamics/branch_fixture.h"
#include "hydrodynamics/water_surface_solve.h"
#include "numerics/surface_layer_update.h"

namespace tv {
namespace {

using namespace tv::testing;

// Segments uncoupled (no face sums): each surface moves by the volume of its
// own net outflow q (m^3/s) over DLT.
void move_surfaces(const std::vector<double>& q) {
  for (int i = 1; i <= NSEGMENTS; ++i) Z_EQ_RHS(i) = Z_EQ_MOMENTUM_SUM(i) = Z_EQ_AREA_DENSITY_SUM(i) = 0.0;
  for (std::size_t n = 0; n < q.size(); ++n) Z_EQ_RHS(static_cast<int>(n) + 2) = q[n];
  QIN(1) = 0.0;
  SOLVE_WATER_SURFACE();
  UPDATE_SURFACE_LAYER();
}

// Eight layers (top of layer k at 108 - k), widths 40, 30, 20, 20, 20 in
// layers 2-6: the surface at 104.5 m lies 0.5 m into layer 3 (30 m wide)
// above the surface layer 4 (20 m wide).
TEST(SurfaceLayerUpdate, AreaChangeIsTheVolumeTheFlowMoved) {
  ModelArrays arrays(branch_tuple(5, 8));
  build_branch(3, 104.5, {0, 40, 30, 20, 20, 20, 0, 0});
  ASSERT_EQ(KT, 4);
  DLT = 100.0;
  const std::vector<double> q = {1.0, -200.0, 200.0};
  move_surfaces(q);
  struct Case {
    int i, kti;
    double elws;
    const char* what;
  } cases[] = {
      {2, 3, 104.5 - 100.0 / 30000.0, "stays in layer 3"},
      {3, 2, 105.125, "rises into the wider layer 2: the part above layer 3 shrinks by 30/40"},
      {4, 4, 103.75, "falls into the narrower layer 4: the part below layer 3 grows by 30/20"},
  };
  double moved = 0.0;
  for (const Case& c : cases) {
    const double dv = -q[static_cast<std::size_t>(c.i - 2)] * DLT;
    EXPECT_NEAR((CELL_AREA_NEW(KT, c.i) - CELL_AREA(KT, c.i)) * SEGMENT_LENGTH(c.i), dv, 1e-9) << c.what;
    EXPECT_EQ(KTI(c.i), c.kti) << c.what;
    EXPECT_NEAR(ELWS(c.i), c.elws, 1e-12) << c.what;
    EXPECT_NEAR(H1(KT, c.i), ELWS(c.i) - 103.0, 1e-12) << c.what;
    EXPECT_NEAR(CELL_VOLUME(KT, c.i), CELL_AREA_NEW(KT, c.i) * 1000.0, 1e-9) << c.what;
    moved += dv;
  }
  EXPECT_NEAR(BRANCH_SURFACE_VOLUME_CHANGE(1), moved, 1e-9);
}

TEST(SurfaceLayerUpdate, SurfaceAboveLayerTwoIsWarnedOnce) {
  ScratchDir dir;
  ModelArrays arrays(branch_tuple(5, 8));
  build_branch(3, 106.0, {0, 20, 20, 20, 20, 20, 0, 0});
  ASSERT_EQ(KT, 2);
  LAYER2_WARNED = false;
  WARNING_WRITTEN = false;
  DLT = 100.0;
  JDAY = 12.5;
  move_surfaces({0.0, -100.0, -100.0});
  JDAY = 12.75;
  move_surfaces({0.0, -100.0, -100.0});
  EXPECT_EQ(KTI(3), 2);
  EXPECT_GT(H1(2, 4), LAYER_HEIGHT(2, 1));
  EXPECT_TRUE(WARNING_WRITTEN);
  EXPECT_EQ(read_file("tv.wrn"), "Water surface is above the top of layer 2 in segment 3 at day 12.500\n");
}

// Uniform widths of 20 m, the surface at the top of the surface layer 4.
class FlatSurface : public ::testing::Test {
 protected:
  FlatSurface() : arrays_(branch_tuple(5, 8)) {
    build_branch(3, 104.0, {0, 20, 20, 20, 20, 20, 0, 0});
    DLT = 100.0;
  }
  ModelArrays arrays_;
};

// A surface that falls exactly to the bottom of the surface layer leaves no
// water in it: the attempt is rejected for it, and nothing is divided by it.
TEST_F(FlatSurface, ZeroThicknessKeepsTheMeanWidth) {
  ASSERT_EQ(KT, 4);
  move_surfaces({0.0, 200.0, 0.0});
  EXPECT_EQ(H1(KT, 3), 0.0);
  EXPECT_EQ(CELL_AREA_NEW(KT, 3), 0.0);
  EXPECT_EQ(SURFACE_LAYER_MEAN_WIDTH(3), 20.0);
  EXPECT_TRUE(std::isfinite(FACE_LAYER_THICKNESS(KT, 3)));
  EXPECT_TRUE(std::isfinite(BHR(KT, 2)));
}

// Segment 3 lowered to the surface layer from a bed at the bottom of layer 3
// (104 m), its added cell as narrow as a dry segment's: the mean width and
// the face thickness are those of the water above the bed, and of the whole
// surface layer once the surface is at or below the bed.
TEST_F(FlatSurface, LoweredSegmentAtAndAboveItsBed) {
  KBOT(3) = KT;
  SEGMENT_ORIGINAL_BOTTOM_LAYER(3) = KT - 1;
  ADJUSTED_CELL_WIDTH(KT, 3) = 1e-6;
  struct Case {
    double q;          // net outflow of segment 3, m^3/s
    double depth;      // water above the bed, m
    double thickness;  // face thickness of segment 3, m
    const char* what;
  } cases[] = {
      {-100.0, 0.5, 0.5 + (1.0 - 1.5 + 1.0) * 0.5, "surface 0.5 m above the bed"},
      {0.0, 0.0, 1.0, "surface at the bed"},
  };
  for (const Case& c : cases) {
    for (int i = 1; i <= 5; ++i) Z(i) = 0.0;
    move_surfaces({0.0, c.q, 0.0});
    const double width = c.depth > 0.0 ? CELL_AREA_NEW(KT, 3) / c.depth : CELL_AREA_NEW(KT, 3) / H1(KT, 3);
    EXPECT_GT(SURFACE_LAYER_MEAN_WIDTH(3), 0.0) << c.what;
    EXPECT_NEAR(SURFACE_LAYER_MEAN_WIDTH(3), width, 1e-12 * width) << c.what;
    EXPECT_NEAR(FACE_LAYER_THICKNESS(KT, 3), c.thickness, 1e-12) << c.what;
  }
  EXPECT_NEAR(SURFACE_LAYER_MEAN_WIDTH(3), 1e-6, 1e-18) << "a dry segment keeps its narrow width";
}

}  // namespace
}  // namespace tv
