// The spreadsheet rows on the flat one-segment grid of the initial geometry:
// the layer-centre depths and elevations the geometry gives, the missing
// values below a shallower segment's bottom, and the width of every line.
#include <gtest/gtest.h>

#include <sstream>

#include "common/units.h"
#include "output/output_io.h"
#include "output/spreadsheet_file.h"
#include "setup/grid_fixture.h"
#include "setup/initial_geometry.h"

namespace tv {
namespace {

using namespace tv::testing;

TEST(SpreadsheetFile, FlatGridRowsShowDepthsElevationsAndMissingValues) {
  ScratchDir dir;
  DimensionTuple d;
  d.waterbodies = 1;
  d.branches = 1;
  d.segments = 4;
  d.layers = 6;
  d.datesmax = 1;
  ModelArrays arrays(d);
  // Six layers of 1 m on a floor at 100 m, the surface at 103.4 m; segment 3
  // is one layer shallower than segment 2.
  waterbody(1, 1, 1, 100.0, 1);
  branch(1, 2, 3);
  layer_heights(1, {1, 1, 1, 1, 1, 1});
  for (int i = 1; i <= 4; ++i)
    segment(i, 1000.0, 103.4, i <= 2 ? std::vector<double>{0, 20, 16, 10, 0, 0} : std::vector<double>{0, 20, 16, 0, 0, 0});
  finish_bathymetry();
  INITIAL_GEOMETRY();
  ASSERT_EQ(WATERBODY_SURFACE_LAYER(1), 3);
  ASSERT_EQ(KBOT(2), 4);
  ASSERT_EQ(KBOT(3), 3);
  for (int i = 1; i <= 4; ++i)
    for (int k = 1; k <= 6; ++k) T2(k, i) = 10.0 + k + 0.25 * i;
  JDAY = 100.5;
  SPREADSHEET_OUTPUT_SEGMENT_COUNT(1) = 2;
  SPREADSHEET_OUTPUT_SEGMENTS(1, 1) = 2;
  SPREADSHEET_OUTPUT_SEGMENTS(2, 1) = 3;
  WATERBODY_OUTPUT_UNIT(1, 5) = 45;
  ASSERT_NE(open_output_file(45, "spr.opt", false), nullptr);
  WRITE_SPREADSHEET_HEADER(1);
  WRITE_SPREADSHEET(1);
  units::close(45);

  std::istringstream in(read_file("spr.opt"));
  std::vector<std::string> lines;
  for (std::string l; std::getline(in, l);) lines.push_back(l);
  ASSERT_EQ(lines.size(), 3u);
  for (const std::string& l : lines) EXPECT_EQ(l.size(), 58u + 20u * 2u);
  EXPECT_EQ(lines[0].substr(58), " Elevation  Seg_2    Elevation  Seg_3   ");
  // Layer 3 (the surface layer, 1.4 m of water) and layer 4.
  EXPECT_EQ(lines[1].substr(0, 78), std::string("Temperature") + std::string(27, ' ') +
                                        "   100.500     0.700   102.700     13.50");
  EXPECT_EQ(lines[2].substr(38, 40), "   100.500     1.900   101.500     14.50");
  // Segment 3 has no layer 4: its value is missing, its elevation goes on.
  EXPECT_EQ(lines[1].substr(78), "   102.700     13.75");
  EXPECT_EQ(lines[2].substr(78), "   101.500    -99.00");
}

}  // namespace
}  // namespace tv
