// The reader's frame: the title and dimension cards, their input errors, the
// thread count and the numbering of the output units.
#include <gtest/gtest.h>
#include <omp.h>

#include "common/dimensions.h"
#include "common/errors.h"
#include "common/model_arrays.h"
#include "common/units.h"
#include "input/read_input.h"
#include "input/reader_state.h"
#include "output/release_model_arrays.h"
#include "support/read_case.h"
#include "test_support.h"

namespace tv {
namespace {

using tv::testing::control_file_head;
using tv::testing::DimensionCards;
using tv::testing::ScratchDir;
using tv::testing::write_file;

// Read a control file's head; returns the InputError message, or "" when it read.
std::string read_control(const std::string& text) {
  write_file("tv_con.npt", text);
  units::open(CONTROL_UNIT, "tv_con.npt", FileMode::read);
  std::string message;
  try {
    READ_INPUT();
  } catch (const InputError& e) {
    message = e.message();
  }
  units::close_all();
  RELEASE_MODEL_ARRAYS();
  return message;
}

TEST(ReadInputFrame, TitleAndDimensionCards) {
  ScratchDir dir;
  tv::testing::CaseShape s;
  s.waterbodies = 2;
  s.branches = 3;
  s.segments_per_branch = 11;  // the branches end at segment 38
  s.layers = 12;
  s.tributaries = 3, s.structmax = 2, s.barrier_ranges = 1, s.withdrawals = 2;
  s.gates = 1, s.spillways = 1, s.pipes = 0, s.pumps = 2;
  s.generic = 1, s.suspended_solids = 2, s.algae = 3, s.epiphyton = 4, s.cbod = 5, s.macrophytes = 6;
  s.zooplankton = 7;
  s.datesmax = 25;
  tv::testing::ControlFile c(s);
  c.line(1, 1, tv::testing::data_line("GRID", {"2", "3", "40", "12", ""}));  // blank thread count: one worker thread
  c.set(4, 1, 1, "  25");
  tv::testing::write_case(c);
  units::open(CONTROL_UNIT, "tv_con.npt", FileMode::read);
  READ_INPUT();
  EXPECT_EQ(TITLE(1).str(), std::string(" test case title line 1").append(49, ' '));
  EXPECT_TRUE(TITLE(11).blank());
  EXPECT_EQ(NWATERBODIES, 2);
  EXPECT_EQ(NBRANCHES, 3);
  EXPECT_EQ(NSEGMENTS, 40);
  EXPECT_EQ(NLAYERS, 12);
  EXPECT_EQ(omp_get_max_threads(), 1);
  EXPECT_EQ(NTRIBUTARIES, 3);
  EXPECT_EQ(NSTRUCTMAX, 2);
  EXPECT_EQ(NPUMPS, 2);
  EXPECT_EQ(NGENERIC, 1);
  EXPECT_EQ(NZOOPLANKTONGROUPS, 7);
  EXPECT_EQ(NDATESMAX, 25);
  EXPECT_FALSE(units::is_open(CONTROL_UNIT));
  EXPECT_TRUE(units::is_open(ERR_UNIT));
  EXPECT_TRUE(units::is_open(WRN_UNIT));
  units::close_all();
  RELEASE_MODEL_ARRAYS();
}

TEST(ReadInputFrame, InputErrorsNameFileLineColumnsAndValue) {
  ScratchDir dir;
  struct Case {
    const char* what;
    std::string text;
    std::string message;
  };
  DimensionCards letters;
  letters.card1 = {"1", "1", "abc", "6", "1"};
  DimensionCards negative;
  negative.card4 = {"-3"};
  DimensionCards negative_threads;
  negative_threads.card1 = {"1", "1", "3", "6", "-2"};
  const std::string head = control_file_head();
  // Cut the file inside card 3: its separator and header, no data line.
  const std::string cut = head.substr(0, head.find("CONSTITU  NGC") + std::string("CONSTITU  NGC").size());
  const Case cases[] = {
      {"letters in an integer field of card 1", control_file_head(letters),
       "Input error in tv_con.npt, line 16, columns 25-32, NSEGMENTS: not an integer \"     abc\""},
      {"a file that ends inside card 3", cut.substr(0, cut.rfind('\n') + 1) + "CONSTITU  NGC\n",
       "Input error in tv_con.npt, line 22, columns 9-16, NGENERIC: the file ends before card 3 is "
       "complete \"\""},
      {"a file that ends inside the title", "a\nb\nc\nTITLE C  one line\n",
       "Input error in tv_con.npt, line 5, columns 9-80, TITLE: the file ends before card 0 is complete \"\""},
      {"a negative date-list length", control_file_head(negative),
       "Input error in tv_con.npt, line 25, columns 9-16, NDATESMAX: a count must not be negative \"      -3\""},
      {"a negative thread count", control_file_head(negative_threads),
       "Input error in tv_con.npt, line 16, columns 41-48, NTHREADS: a count must not be negative "
       "\"      -2\""},
  };
  for (const Case& c : cases) EXPECT_EQ(read_control(c.text), c.message) << c.what;
}

TEST(ReadInputFrame, OutputUnitsAreNumberedKindMajor) {
  // One waterbody, two time-series entries, one withdrawal-output entry:
  // graph.npt 43, snapshot 44 ... kinetic fluxes 50, time series 51-52,
  // withdrawal outputs 53-56, and 57 left for the input files.
  Array<Integer, 2> wb;
  Array<Integer, 1> ts;
  Array<Integer, 2> wo;
  wb.allocate(1, 7);
  ts.allocate(2);
  wo.allocate(1, 4);
  int counter = 44;
  NUMBER_OUTPUT_UNITS(counter, 1, 2, 1, wb, ts, wo);
  EXPECT_EQ(wb(1, 1), 44);
  EXPECT_EQ(wb(1, 2), 45);
  EXPECT_EQ(wb(1, 7), 50);
  EXPECT_EQ(ts(1), 51);
  EXPECT_EQ(ts(2), 52);
  EXPECT_EQ(wo(1, 1), 53);
  EXPECT_EQ(wo(1, 4), 56);
  EXPECT_EQ(counter, 57);

  // Two waterbodies, no entries: snapshot 47 and 48, profile 49 and 50, ..., 61 left.
  wb.allocate(2, 7);
  ts.allocate(0);
  wo.allocate(0, 4);
  counter = 47;
  NUMBER_OUTPUT_UNITS(counter, 2, 0, 0, wb, ts, wo);
  EXPECT_EQ(wb(1, 1), 47);
  EXPECT_EQ(wb(2, 1), 48);
  EXPECT_EQ(wb(1, 2), 49);
  EXPECT_EQ(wb(2, 7), 60);
  EXPECT_EQ(counter, 61);
}

TEST(ReadInputFrame, ConsecutiveUnitsStepOverReservedNumbers) {
  // A large case reaches the fixed numbers of culvert.wrn (391) and el_obs.npt (918).
  int counter = 389;
  std::vector<int> got;
  for (int n = 0; n < 4; ++n) got.push_back(units::take_next(counter));
  EXPECT_EQ(got, (std::vector<int>{389, 390, 392, 393}));
  counter = 917;
  EXPECT_EQ(units::take_next(counter), 917);
  EXPECT_EQ(counter, 919);
}

}  // namespace
}  // namespace tv
