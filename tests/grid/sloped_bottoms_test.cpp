// Bottom layers of sloped branches on hand-set states: a bottom lowered over
// three removals and raised back over three additions with its warning lines,
// the closed bed face after a raise, the surface depths of a segment still
// lowered, and the velocity correction of the faces next to moved bottoms.
#include "grid/sloped_bottoms.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "common/initial_state.h"
#include "common/run_scalars.h"
#include "common/units.h"
#include "grid/active_grid.h"
#include "grid_states.h"

namespace tv {
namespace {

using namespace tv::testing;

// A branch of segments 2-6 in 8 layers, every column at its bathymetric
// bottom 7 except segment 4, whose bottom is layer 3; widths of 10 m.
void sloped_columns() {
  BRANCH_UP_SEGMENT(1) = 2;
  BRANCH_DOWN_SEGMENT(1) = 6;
  BRANCH_SLOPE(1) = 0.001;
  JW = 1;
  BRANCH_INDEX = 1;
  HORIZONTAL_EDDY_DIFFUSIVITY(1) = 1.0;
  for (int i = 1; i <= 7; ++i) {
    SEGMENT_ORIGINAL_BOTTOM_LAYER(i) = KBOT(i) = i == 4 ? 3 : 7;
    for (int k = 2; k <= 7; ++k) BATHYMETRY_WIDTH(k, i) = ADJUSTED_CELL_WIDTH(k, i) = 10.0;
  }
}

TEST(SlopedBottoms, BottomLoweredOverThreeRemovalsReturnsOverThreeAdditions) {
  ScratchDir dir;
  ModelArrays arrays(single_branch_tuple(5, 8));
  sloped_columns();
  JDAY = 123.5;
  NIT = 4567;
  Z(4) = 0.35;
  WARNING_WRITTEN = false;
  for (int kt = 4; kt <= 6; ++kt) {
    KT = kt;
    SEGMENT_BOTTOM_CHANGED.fill(0);
    LOWER_SLOPED_BOTTOMS();
    EXPECT_EQ(KBOT(4), kt);
    EXPECT_EQ(ADJUSTED_CELL_WIDTH(kt, 4), 1.0e-6);
    EXPECT_EQ(HORIZONTAL_DIFFUSIVITY(kt, 4), 1.0);
    EXPECT_EQ(SEGMENT_BOTTOM_CHANGED(4), 1);
    EXPECT_EQ(SEGMENT_BOTTOM_CHANGED(3), 0);
  }
  EXPECT_TRUE(WARNING_WRITTEN);
  for (int kt = 5; kt >= 2; --kt) {
    SCOPED_TRACE(kt);
    KT = kt;
    SEGMENT_BOTTOM_CHANGED.fill(0);
    // Interior values in the face below the cell that becomes the bottom.
    for (int k = 1; k <= 8; ++k) W(k, 4) = SAVED_W(k, 4) = VERTICAL_MIXING_DIFFUSIVITY(k, 4) = U(k, 4) = 0.5;
    RAISE_SLOPED_BOTTOMS();
    const int bottom = std::max(kt, 3);
    EXPECT_EQ(KBOT(4), bottom);
    EXPECT_EQ(SEGMENT_BOTTOM_CHANGED(4), kt >= 3 ? 1 : 0);
    if (kt < 3) continue;
    EXPECT_EQ(ADJUSTED_CELL_WIDTH(bottom + 1, 4), 10.0) << "the cell that left gets its width back";
    EXPECT_EQ(HORIZONTAL_DIFFUSIVITY(bottom + 1, 4), 0.0);
    EXPECT_EQ(U(bottom + 1, 4), 0.0);
    EXPECT_EQ(W(bottom, 4), 0.0) << "the new bed is closed";
    EXPECT_EQ(SAVED_W(bottom, 4), 0.0);
    EXPECT_EQ(VERTICAL_MIXING_DIFFUSIVITY(bottom, 4), 0.0);
  }
  units::close(WRN_UNIT);
  const std::string lower = "Lowering bottom segment        4 at iteration     4567 at Julian day 123.500 Z(I)=0.350\n";
  const std::string raise = "Raising bottom layer at segment        4 at iteration     4567 at Julian day 123.500\n";
  EXPECT_EQ(read_file("tv.wrn"), lower + lower + lower + raise + raise + raise);
}

TEST(SlopedBottoms, StillLoweredSegmentLeavesOutItsLoweredLayers) {
  ModelArrays arrays(single_branch_tuple(5, 8));
  sloped_columns();
  for (int i = 1; i <= 7; ++i) {
    SEGMENT_LENGTH(i) = 1000.0;
    for (int k = 1; k <= 8; ++k) LAYER_TOP_ELEVATION(k, i) = 100.0 - k - 0.01 * i;
  }
  KT = 3;
  // Segment 4 lowered to layer 5: the layers 4 and 5 below its bathymetric
  // bottom are 2 m thick (measured in either column).
  KBOT(4) = 5;
  H1(3, 4) = 2.5;
  H1(3, 5) = 3.0;
  CELL_AREA_NEW(3, 4) = 20.0;
  // Segment 6 lowered to a dry surface layer: the lowered layers take all of
  // its surface cell, which then counts whole. Column 7 is the last of the grid.
  SEGMENT_ORIGINAL_BOTTOM_LAYER(6) = 2;
  KBOT(6) = 5;
  H1(3, 6) = 0.5;
  CELL_AREA_NEW(3, 6) = 4.0;
  SEGMENT_ORIGINAL_BOTTOM_LAYER(7) = 2;
  KBOT(7) = 3;
  H1(3, 7) = 1.8;
  CELL_AREA_NEW(3, 7) = 1.6;
  SLOPED_BOTTOM_GEOMETRY();
  EXPECT_NEAR(LAYER_BOTTOM_DEPTH(3, 4), 0.5, 1e-12);
  EXPECT_NEAR(LAYER_CENTRE_DEPTH(3, 4), 0.25, 1e-12);
  EXPECT_NEAR(SURFACE_LAYER_MEAN_WIDTH(4), 40.0, 1e-9);
  EXPECT_NEAR(FACE_LAYER_THICKNESS(3, 4), 0.75, 1e-12);  // halfway to 3.0 - 2.0
  EXPECT_EQ(LAYER_BOTTOM_DEPTH(3, 6), 0.5);
  EXPECT_EQ(SURFACE_LAYER_MEAN_WIDTH(6), 8.0);
  EXPECT_NEAR(LAYER_BOTTOM_DEPTH(3, 7), 0.8, 1e-12);
  EXPECT_EQ(FACE_LAYER_THICKNESS(3, 7), LAYER_BOTTOM_DEPTH(3, 7)) << "no column past the grid's last";
  EXPECT_EQ(FACE_BOTTOM_LAYER(3), 5);
  EXPECT_EQ(FACE_BOTTOM_LAYER(6), 3);
}

// Faces 2-5 of the branch, layers 2-4 open, face areas 10, 20, 10 m^2.
struct Face {
  std::vector<double> u;
  std::vector<bool> barrier;
  std::vector<double> area;
};

TEST(SlopedBottoms, FacesNextToMovedBottomsCarryTheirContinuityFlow) {
  struct Row {
    const char* what;
    std::vector<int> moved;  // segments whose bottom moved
    Face face;
    std::vector<int> corrected;  // the faces expected corrected
    std::vector<double> u_after;
    double q_after;
  };
  const Row rows[] = {
      {"one moved segment: its downstream face", {3}, {{0.1, 0.1, 0.2}, {false, false, false}, {10, 20, 10}},
       {3}, {0.125, 0.125, 0.225}, 5.0},
      {"a run: only its two end faces", {3, 4, 5, 6}, {{0.1, 0.1, 0.2}, {false, false, false}, {10, 20, 10}},
       {2, 6}, {0.125, 0.125, 0.225}, 5.0},
      {"barrier cells: closed", {3}, {{0.1, 0.1, 0.2}, {true, true, true}, {10, 20, 10}}, {3}, {0, 0, 0}, 0.0},
      {"no open area: velocities kept, barrier closed", {3}, {{0.1, 0.3, 0.2}, {false, true, false}, {0, 20, 0}},
       {3}, {0.1, 0.0, 0.2}, 0.0},
  };
  for (const Row& r : rows) {
    SCOPED_TRACE(r.what);
    ModelArrays arrays(single_branch_tuple(5, 8));
    sloped_columns();
    KT = 2;
    SEGMENT_BOTTOM_CHANGED.fill(0);
    for (int i : r.moved) SEGMENT_BOTTOM_CHANGED(i) = 1;
    for (int f = 1; f <= 7; ++f) {
      FACE_BOTTOM_LAYER(f) = 4;
      QC(f) = 6.0;
      Q(f) = -1.0;
      for (int k = 2; k <= 4; ++k) {
        const auto n = static_cast<std::size_t>(k - 2);
        U(k, f) = r.face.u[n];
        BHR(k, f) = r.face.area[n];
        BARRIER_CELL(k, f) = r.face.barrier[n];
      }
    }
    MOVED_BOTTOM_FLOW_CORRECTION();
    for (int f = 1; f <= 7; ++f) {
      const bool corrected = std::find(r.corrected.begin(), r.corrected.end(), f) != r.corrected.end();
      for (int k = 2; k <= 4; ++k) {
        const auto n = static_cast<std::size_t>(k - 2);
        EXPECT_NEAR(U(k, f), corrected ? r.u_after[n] : r.face.u[n], 1e-15) << "face " << f << " layer " << k;
      }
      // Q keeps the flow from before the correction.
      EXPECT_NEAR(Q(f), corrected ? r.q_after : -1.0, 1e-15) << "face " << f;
    }
  }
}

}  // namespace
}  // namespace tv
