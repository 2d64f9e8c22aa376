// The end-of-run display: the final text, the end time and the buttons.
#include "window/run_status_window.h"

#include <gtest/gtest.h>

#include "common/clock.h"
#include "common/run_state.h"

namespace tv {
namespace {

// Restart follows the run's stop decision, not the flag that a later Stop
// press may have set.
TEST(ShowRunEnd, OffersRestartOnlyAfterAStopThatDidNotFail) {
  fix_clock_for_tests(ClockReading{2026, 3, 4, 7, 8, 9, 0});
  struct Case {
    bool decision, flag, error, restart_enabled;
  } cases[] = {{false, false, false, false}, {true, true, false, true}, {true, true, true, false},
               {false, false, true, false}, {false, true, false, false}};
  for (const Case& c : cases) {
    Dialog d;
    STOP_DECISION = c.decision;
    STOP_REQUESTED = c.flag;
    ERROR_STOP = c.error;
    SHOW_RUN_END(&d, Text<72>("Execution stopped at 07:08:09 on 03/04/26"), 72);
    EXPECT_EQ(control_text(&d, control::STATUS), "Execution stopped at 07:08:09 on 03/04/26");
    EXPECT_EQ(control_text(&d, control::END_TIME), "07:08:09");
    EXPECT_FALSE(control_enabled(&d, control::STOP));
    EXPECT_TRUE(control_enabled(&d, control::RUN));
    EXPECT_TRUE(control_enabled(&d, control::CLOSE));
    EXPECT_EQ(control_enabled(&d, control::RESTART), c.restart_enabled) << c.decision << c.flag << c.error;
  }
  STOP_DECISION = false;
  STOP_REQUESTED = false;
  ERROR_STOP = false;
  fix_clock_for_tests(std::nullopt);
}

}  // namespace
}  // namespace tv
