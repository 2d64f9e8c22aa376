// The start values that are not option words and the run flags that follow
// from counts, the start day and the decoded options.
#include <gtest/gtest.h>

#include "common/calendar.h"
#include "common/control_scalars.h"
#include "common/option_flags.h"
#include "common/run_scalars.h"
#include "setup/setup_fixture.h"
#include "setup/setup_phases.h"

namespace tv {
namespace {

// Plants inputs in the global model state, runs three initialisation phases and checks what they
// leave there. start() calls the phases in a fixed order: start values, then option words, then
// the run flags, which also depend on the day, the year and the decoded switches. SetUp builds a
// new model for each case, but a case may call start() several times, and whatever it planted
// earlier stays in force unless a phase overwrites it.
class StartValues : public testing::SetupTest {
 protected:
  void SetUp() override {
    auto d = testing::one_of_each();
    d.waterbodies = 2;
    d.branches = 2;
    d.segments = 10;
    d.layers = 6;
    d.barrier_ranges = 2;
    d.gates = 0;
    build(d);
    // Branches 2-3 and 6-8 leave segments 1, 4, 5, 9 and 10 outside both; the extinction case
    // reads 1 and 4 to see that they stay untouched.
    branches({{2, 3}, {6, 8}});
    waterbodies({{1, 1}, {2, 2}});
    START_DAY = END_DAY = JDAY = 150.0;
    YEAR = 2001;
  }
  static void start() {
    SET_START_VALUES();
    DECODE_OPTION_WORDS();
    SET_RUN_FLAGS();
  }
};

TEST_F(StartValues, texts_names_and_presence) {
  // Names are right-justified in eight characters: three letters move behind five blanks, a full
  // name stays as it is, and blanks on both sides, as in entry 120, all end up in front.
  CONSTITUENT_NAME(1) = "TDS     ";
  CONSTITUENT_NAME(2) = "PO4ABCDE";
  DERIVED_NAME(3) = "PH      ";
  KINETIC_FLUX_SHORT_NAMES(120) = " AB     ";
  TITLE(10) = "kept";
  TITLE(11) = "stamp of an earlier run";
  STATUS_TEXT = "Executing";
  start();
  EXPECT_EQ(CONSTITUENT_NAME(1).str(), "     TDS");
  EXPECT_EQ(CONSTITUENT_NAME(2).str(), "PO4ABCDE");
  EXPECT_EQ(DERIVED_NAME(3).str(), "      PH");
  EXPECT_EQ(KINETIC_FLUX_SHORT_NAMES(120).str(), "      AB");
  EXPECT_EQ(TITLE(10).trimmed(), "kept");
  EXPECT_TRUE(TITLE(11).blank());
  EXPECT_TRUE(STATUS_TEXT.blank());
  // Layer 6 of segment 10 is the far corner of the grid, so the fill has to reach the last cell.
  EXPECT_EQ(SPREADSHEET_VALUE_TEXT(6, 10).str(), "    -99.00");
  EXPECT_TRUE(CELL_VALUE_TEXT(1, 1).blank());
  EXPECT_EQ(MIN_LAYER_THICKNESS, 1.0e10);
  EXPECT_TRUE(BARRIERS_PRESENT);
  EXPECT_FALSE(GATES_PRESENT);
  EXPECT_TRUE(PIPES_PRESENT);
  EXPECT_TRUE(TRIBUTARIES_PRESENT);
  EXPECT_TRUE(WITHDRAWALS_PRESENT);
}

TEST_F(StartValues, run_flags) {
  struct Row {
    int32_t year;
    bool leap;
  } years[] = {{1900, true}, {2000, true}, {2001, false}, {2012, true}};
  // The expected flag follows divisibility by four alone: 1900 is 4 x 475 and counts as leap, 2001
  // leaves 1.
  for (const Row& r : years) {
    YEAR = r.year;
    start();
    EXPECT_EQ(LEAP_YEAR, r.leap) << r.year;
  }
  // A run that starts on its end day takes a step.
  EXPECT_FALSE(END_OF_RUN);
  // END_DAY is still 150, so half a day later the run is already over.
  JDAY = 150.5;
  start();
  EXPECT_TRUE(END_OF_RUN);

  ICE_COMPUTATION_SWITCH(2) = "      ON";
  CONSTITUENTS_ON = true;
  start();
  EXPECT_TRUE(ICE_ON);
  EXPECT_TRUE(KINETICS_DUE);
}

TEST_F(StartValues, winter_from_the_start_day) {
  struct Row {
    bool restart;
    double start_day, jday;
    bool winter;
  } rows[] = {{false, 305.0, 305.0, true}, {false, 150.0, 150.0, false}, {false, 39.0, 39.0, true},
              {false, 300.0, 300.0, false}, {true, 150.0, 301.5, true}, {true, 305.0, 200.0, false},
              {false, 400.0, 400.0, true}};
  // The last two restart rows tell the days apart: a restart is judged by JDAY (301.5 is winter
  // despite start day 150), not by START_DAY. Day 300 is not yet winter. END_DAY lies beyond every
  // row.
  for (const Row& r : rows) {
    RESTART_IN = r.restart;
    START_DAY = r.start_day;
    JDAY = r.jday;
    END_DAY = 1000.0;
    start();
    EXPECT_EQ(WINTER_SEASON, r.winter) << "start " << r.start_day << " JDAY " << r.jday;
  }
}

TEST_F(StartValues, without_constituents_no_groups) {
  start();
  EXPECT_EQ(NALGALGROUPS, 0);
  EXPECT_EQ(NEPIPHYTONGROUPS, 0);
  EXPECT_EQ(NSUSPENDED_SOLIDS, 0);
  EXPECT_EQ(NCBODGROUPS, 0);
  EXPECT_EQ(NZOOPLANKTONGROUPS, 1);
  EXPECT_EQ(NMACROPHYTEGROUPS, 1);
  EXPECT_EQ(NGENERIC, 1);
  EXPECT_FALSE(KINETICS_DUE);
  // The lists of the CBOD groups as read are still released at the end.
  RELEASE_MODEL_ARRAYS();
  // TearDown releases the arrays once more, so a second release must do no harm.
  EXPECT_EQ(arrays_allocated(), 0);
}

TEST_F(StartValues, barriers_never_close_the_top_or_bottom_layer) {
  BARRIER_SEGMENT(1) = 3;
  BARRIER_TOP_LAYER(1) = 1;
  BARRIER_BOTTOM_LAYER(1) = 6;
  BARRIER_SEGMENT(2) = 7;
  BARRIER_TOP_LAYER(2) = 4;  // top below bottom: nothing
  BARRIER_BOTTOM_LAYER(2) = 3;
  start();
  for (int32_t k = 1; k <= 6; ++k) {
    // The range 1-6 spans all six layers and is cut to 2-5.
    EXPECT_EQ(BARRIER_CELL(k, 3), k >= 2 && k <= 5) << "layer " << k;
    EXPECT_FALSE(BARRIER_CELL(k, 7)) << "layer " << k;
  }
}

TEST_F(StartValues, extinction_of_water_and_from_files) {
  WATER_EXTINCTION(1) = 0.25;
  WATER_EXTINCTION(2) = 0.45;
  SOLIDS_EXTINCTION.fill(0.1);
  ORGANIC_EXTINCTION.fill(0.2);
  EXTINCTION_FROM_FILE_SWITCH(2) = "      ON";
  // The mark -1 shows which segments the phases leave alone.
  EXT.fill(-1.0);
  start();
  // Over every layer of the waterbody's segments, boundary segments between
  // its branches included, not those at its ends.
  for (int32_t k = 1; k <= 6; ++k) {
    EXPECT_EQ(EXT(k, 1), -1.0);
    EXPECT_EQ(EXT(k, 2), 0.25);
    EXPECT_EQ(EXT(k, 3), 0.25);
    EXPECT_EQ(EXT(k, 4), -1.0);
    EXPECT_EQ(EXT(k, 6), 0.45);
    EXPECT_EQ(EXT(k, 8), 0.45);
  }
  EXPECT_EQ(SOLIDS_EXTINCTION(1), 0.1);
  EXPECT_EQ(ORGANIC_EXTINCTION(1), 0.2);
  // Waterbody 2 reads its extinction from a file, so its solids and organic parts drop to zero,
  // while EXT still starts from its water value 0.45.
  EXPECT_EQ(SOLIDS_EXTINCTION(2), 0.0);
  EXPECT_EQ(ORGANIC_EXTINCTION(2), 0.0);
}

TEST_F(StartValues, a_restart_keeps_its_ice_cover) {
  ICE_COVERED(4) = true;
  // The restart has to come first, because the new run clears the cover.
  RESTART_IN = true;
  start();
  EXPECT_TRUE(ICE_COVERED(4));
  RESTART_IN = false;
  start();
  EXPECT_FALSE(ICE_COVERED(4));
}

}  // namespace
}  // namespace tv
