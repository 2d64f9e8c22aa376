// Bathymetry that the grid cannot hold ends the run with an input error
// naming the bathymetry file, the line and columns of the value and its text.
#include <gtest/gtest.h>

#include "common/errors.h"
#include "grid_fixture.h"
#include "setup/initial_geometry.h"

namespace tv {
namespace {

using namespace tv::testing;

// The flat example's grid with the widths and surface of segment 2 given,
// written to bath.npt.
std::string geometry_error(const std::vector<double>& widths, double surface) {
  DimensionTuple d;
  d.waterbodies = d.branches = 1;
  d.segments = 3;
  d.layers = 6;
  d.datesmax = 1;
  ModelArrays arrays(d);
  waterbody(1, 1, 1, 100.0, 1);
  branch(1, 2, 2);
  layer_heights(1, {1, 1, 1, 1, 1, 1});
  for (int i = 1; i <= 3; ++i) segment(i, 1000.0, 103.4, {0, 20, 16, 10, 0, 0});
  segment(2, 1000.0, surface, widths);
  finish_bathymetry();
  BATHYMETRY_FILE(1) = "bath.npt";
  write_file("bath.npt", bathymetry_text(1, 1, 3));
  try {
    INITIAL_GEOMETRY();
  } catch (const InputError& e) {
    return e.message();
  }
  return "no input error";
}

TEST(GeometryInputErrors, NameTheBathymetryField) {
  ScratchDir dir;
  // Line 1 title; four segment blocks of 3 lines (lines 2-13); layer heights
  // (14-16); width blocks of segments 1, 2, 3 with data on lines 19, 22, 25.
  EXPECT_EQ(geometry_error({0, 0, 16, 10, 0, 0}, 103.4),
            "Input error in bath.npt, line 22, columns 9-16, BATHYMETRY_WIDTH: segment 2 of branch 1 has no "
            "positive width in layer 2 \"   0.000\"");
  EXPECT_EQ(geometry_error({0, 20, 16, 10, 8, 6}, 103.4),
            "Input error in bath.npt, line 22, columns 41-48, BATHYMETRY_WIDTH: segment 2 has a positive width in "
            "layer 6, under the grid floor \"   6.000\"");
  EXPECT_EQ(geometry_error({0, 20, 16, 10, 0, 0}, 100.5),
            "Input error in bath.npt, line 7, columns 9-16, ELWS: the water surface of segment 2 lies below the top "
            "face of layer 5, the deepest surface the grid can hold \" 100.500\"");
}

}  // namespace
}  // namespace tv
