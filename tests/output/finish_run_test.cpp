// The end of a run keeps tv.wrn only after a warning and tv.err only after an
// error, and leaves no file open.
#include "output/finish_run.h"

#include <gtest/gtest.h>

#include "common/clock.h"
#include "common/errors.h"
#include "common/run_state.h"
#include "common/units.h"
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

}  // namespace
}  // namespace tv
