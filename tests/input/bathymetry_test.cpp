// The bathymetry files: segment lengths, water levels, orientations, friction,
// layer heights and cell widths of every waterbody's segment range, the layer
// thickness of every segment and the working copies; a missing, short or
// malformed file is an input error naming the file.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "common/errors.h"
#include "common/model_arrays.h"
#include "common/named_views.h"
#include "common/state_layout.h"
#include "common/units.h"
#include "dimension_tuple.h"
#include "input/bathymetry_names.h"
#include "input/cards.h"
#include "output/release_model_arrays.h"
#include "test_support.h"

namespace tv {
namespace {

using testing::DimensionTuple;

class Bathymetry : public ::testing::Test {
 protected:
  // nwb waterbodies on one branch each; branch jb of segments up(jb)..down(jb).
  void build(int32_t nwb, int32_t nsegments, int32_t nlayers) {
    DimensionTuple d;
    d.waterbodies = nwb;
    d.branches = nwb;
    d.segments = nsegments;
    d.layers = nlayers;
    testing::set_dimensions(d);
    COMPUTE_STATE_LAYOUT();
    allocate_model_arrays();
    ASSOCIATE_NAMED_VIEWS();
    for (int32_t jw = 1; jw <= nwb; ++jw) FIRST_BRANCH(jw) = LAST_BRANCH(jw) = jw;
    BATHYMETRY_FILE_LINE.clear();
  }
  // One waterbody, one branch of segments 2-5, twelve layers: the fixture.
  void build_fixture_case() {
    build(1, 6, 12);
    BRANCH_UP_SEGMENT(1) = 2;
    BRANCH_DOWN_SEGMENT(1) = 5;
    std::filesystem::copy_file(std::string(TV_FIXTURES_DIR) + "/bathymetry_one_branch.npt", "bth.npt");
    BATHYMETRY_FILE(1) = "bth.npt";
  }
  // The message of the input error that reading raises, "" when it reads.
  static std::string read() {
    try {
      READ_BATHYMETRY_FILES();
    } catch (const InputError& e) {
      return e.message();
    }
    return "";
  }
  void TearDown() override {
    units::close_all();
    RELEASE_MODEL_ARRAYS();
  }
  tv::testing::ScratchDir dir_;
};

TEST_F(Bathymetry, FixtureReadsToItsValues) {
  build_fixture_case();
  ASSERT_EQ(read(), "");
  // Blocks 1-4 over segments 1-6, the boundary segments included.
  EXPECT_EQ(SEGMENT_LENGTH(1), 0.0);
  EXPECT_EQ(SEGMENT_LENGTH(3), 1000.0);  // written without a decimal point
  EXPECT_EQ(SEGMENT_LENGTH(5), 1500.0);
  EXPECT_EQ(ELWS(4), 100.45);
  EXPECT_EQ(ELWS(6), 100.4);
  EXPECT_EQ(SEGMENT_ORIENTATION(5), 1.65);
  EXPECT_EQ(BOTTOM_FRICTION(2), 0.035);
  EXPECT_EQ(BOTTOM_FRICTION(4), 0.030);
  // Layer heights over two lines.
  EXPECT_EQ(LAYER_HEIGHT(1, 1), 1.0);
  EXPECT_EQ(LAYER_HEIGHT(10, 1), 2.0);
  EXPECT_EQ(LAYER_HEIGHT(12, 1), 2.5);
  // Widths: a full block, a block whose first line holds 7 values, a blank inside a field.
  EXPECT_EQ(BATHYMETRY_WIDTH(1, 2), 30.0);
  EXPECT_EQ(BATHYMETRY_WIDTH(12, 2), 8.0);
  EXPECT_EQ(BATHYMETRY_WIDTH(7, 3), 28.0);
  EXPECT_EQ(BATHYMETRY_WIDTH(8, 3), 0.0);
  EXPECT_EQ(BATHYMETRY_WIDTH(10, 3), 0.0);
  EXPECT_EQ(BATHYMETRY_WIDTH(11, 3), 12.0);
  EXPECT_EQ(BATHYMETRY_WIDTH(12, 3), 10.0);
  EXPECT_EQ(BATHYMETRY_WIDTH(9, 5), 20.0);
  EXPECT_EQ(BATHYMETRY_WIDTH(12, 6), 0.0);
  // Layer thickness of every segment of the range, and the working copies.
  for (int32_t i = 1; i <= 6; ++i)
    for (int32_t k = 1; k <= 12; ++k) {
      EXPECT_EQ(H2(k, i), LAYER_HEIGHT(k, 1));
      EXPECT_EQ(H1(k, i), H2(k, i));
      EXPECT_EQ(CELL_WIDTH(k, i), BATHYMETRY_WIDTH(k, i));
    }
  EXPECT_FALSE(units::is_open(BATHYMETRY_UNIT(1)));
}

// A bathymetry file written by the test: nseg segments from `first`, 2 layers,
// each value v(block, j) = 100 * block + j (block 6 on: the width blocks).
std::string two_layer_file(int nseg) {
  std::string s = "two-layer test file\n";
  auto block = [&](int b, int n) {
    s += "----\nblock " + std::to_string(b) + "\n";
    for (int j = 1; j <= n; ++j) {
      std::string v = std::to_string(100 * b + j) + ".0";
      s += std::string(8 - v.size(), ' ') + v;
      if (j % 10 == 0 || j == n) s += "\n";
    }
  };
  for (int b = 1; b <= 4; ++b) block(b, nseg);
  block(5, 2);
  for (int i = 1; i <= nseg; ++i) block(5 + i, 2);
  return s;
}

TEST_F(Bathymetry, TwoWaterbodiesOnTheirOwnUnitsTheLaterOverwritesTheSharedSegment) {
  // Waterbody 1: branch of segments 2-3, range 1-4; waterbody 2: branch of
  // segments 5-6, range 4-7: segment 4 is shared.
  build(2, 7, 2);
  BRANCH_UP_SEGMENT(1) = 2;
  BRANCH_DOWN_SEGMENT(1) = 3;
  BRANCH_UP_SEGMENT(2) = 5;
  BRANCH_DOWN_SEGMENT(2) = 6;
  EXPECT_EQ(BATHYMETRY_UNIT(1), 40);
  EXPECT_EQ(BATHYMETRY_UNIT(2), 43);
  tv::testing::write_file("wb1.npt", two_layer_file(4));
  tv::testing::write_file("wb2.npt", two_layer_file(4));
  BATHYMETRY_FILE(1) = "wb1.npt";
  BATHYMETRY_FILE(2) = "wb2.npt";
  ASSERT_EQ(read(), "");
  EXPECT_EQ(SEGMENT_LENGTH(1), 101.0);
  EXPECT_EQ(SEGMENT_LENGTH(3), 103.0);
  EXPECT_EQ(SEGMENT_LENGTH(4), 101.0);  // first of waterbody 2's range, not last of waterbody 1's
  EXPECT_EQ(SEGMENT_LENGTH(7), 104.0);
  EXPECT_EQ(BOTTOM_FRICTION(6), 403.0);
  EXPECT_EQ(LAYER_HEIGHT(2, 2), 502.0);
  EXPECT_EQ(BATHYMETRY_WIDTH(2, 4), 602.0);  // width block 1 of waterbody 2
  EXPECT_EQ(BATHYMETRY_WIDTH(1, 3), 801.0);  // width block 3 of waterbody 1
  EXPECT_EQ(H2(2, 7), 502.0);
  EXPECT_FALSE(units::is_open(40));
  EXPECT_FALSE(units::is_open(43));
}

TEST_F(Bathymetry, MissingShortOrMalformedFilesAreInputErrors) {
  const std::string fixture = tv::testing::read_file(std::string(TV_FIXTURES_DIR) + "/bathymetry_one_branch.npt");
  // The fixture without the lines after its last block and without that block's last line.
  std::string cut = fixture;
  for (int n = 0; n < 3; ++n) cut = cut.substr(0, cut.rfind('\n', cut.size() - 2) + 1);
  std::string letters = fixture;
  letters.replace(letters.find("  100.45"), 8, "  1OO.45");

  build_fixture_case();
  BATHYMETRY_FILE(1) = "no such file.npt";
  BATHYMETRY_FILE_LINE = {412};
  EXPECT_EQ(read(),
            "Input error in tv_con.npt, line 412, columns 9-80, BATHYMETRY_FILE: the file cannot be opened "
            "\"no such file.npt\"");

  tv::testing::write_file("cut.npt", cut);
  BATHYMETRY_FILE(1) = "cut.npt";
  EXPECT_EQ(read(),
            "Input error in cut.npt, line 41, columns 1-8, BATHYMETRY_WIDTH: the file ends before this value \"\"");
  EXPECT_FALSE(units::is_open(BATHYMETRY_UNIT(1)));

  tv::testing::write_file("letters.npt", letters);
  BATHYMETRY_FILE(1) = "letters.npt";
  EXPECT_EQ(read(), "Input error in letters.npt, line 7, columns 25-32, ELWS: not a number \"  1OO.45\"");
}

}  // namespace
}  // namespace tv
