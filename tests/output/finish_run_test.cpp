// The end of a run keeps tv.wrn only after a warning and tv.err only after an
// error, and leaves no file open.
#include "output/finish_run.h"

#include <gtest/gtest.h>

#include <chrono>
#include <limits>

#include "common/clock.h"
#include "common/dimensions.h"
#include "common/errors.h"
#include "common/run_state.h"
#include "common/units.h"
#include "output/release_model_arrays.h"
#include "test_support.h"

namespace tv {
namespace {

using namespace tv::testing;

TEST(FinishRun, MessageFilesKeptOrDeletedByRule) {
  fix_clock_for_tests(ClockReading{2026, 12, 21, 9, 30, 0, 0});
  struct Case {
    bool warning, error;
  } cases[] = {{false, false}, {true, false}, {false, true}, {true, true}};
  for (const Case& c : cases) {
    ScratchDir dir;
    ERROR_STOP = false;
    WARNING_WRITTEN = false;
    STOP_REQUESTED = false;
    open_error_file();
    open_warning_file();
    if (c.warning) write_warning("a warning");
    if (c.error) model_error("a fatal error");
    FINISH_RUN();
    EXPECT_EQ(exists("tv.wrn"), c.warning);
    EXPECT_EQ(exists("tv.err"), c.error);
    EXPECT_EQ(units::open_count(), 0);
    EXPECT_EQ(STATUS_TEXT.trimmed(),
              c.error ? "Runtime error - see tv.err" : "Normal termination at 09:30:00 on 12/21/26");
  }
  ERROR_STOP = false;
  WARNING_WRITTEN = false;
  fix_clock_for_tests(std::nullopt);
}

// An input error on the second card leaves the waterbody count of the first
// with no array behind it: the end of the run visits none of those
// waterbodies, however many the card asked for.
TEST(FinishRun, AnInputErrorBeforeTheArraysEndsAtOnce) {
  ScratchDir dir;
  RELEASE_MODEL_ARRAYS();
  const int32_t saved = NWATERBODIES;
  NWATERBODIES = std::numeric_limits<int32_t>::max();
  ERROR_STOP = true;
  STOP_REQUESTED = false;
  STATUS_TEXT = "Input error - see tv.err";
  open_error_file();
  write_error_line("Input error in tv_con.npt, line 19, columns 9-16, NTRIBUTARIES: not an integer");
  const auto start = std::chrono::steady_clock::now();
  FINISH_RUN();
  const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
  NWATERBODIES = saved;
  ERROR_STOP = false;
  EXPECT_LT(seconds, 2.0);  // a visit of every waterbody takes several seconds even in the Release build
  EXPECT_EQ(STATUS_TEXT.trimmed(), "Input error - see tv.err");
  EXPECT_TRUE(exists("tv.err"));
  EXPECT_EQ(units::open_count(), 0);
}

}  // namespace
}  // namespace tv
