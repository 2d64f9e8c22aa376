// The end-of-run display: the final text, the end time and the buttons.
#include "window/run_status_window.h"

#include <gtest/gtest.h>

#include "common/clock.h"
#include "common/run_state.h"

#include <vector>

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

// A Run or Restart press that reaches the window before the model thread's
// last hand-over starts nothing: the window would wait for that thread.
TEST(StatusWindowCallback, RunAndRestartWaitForTheRunsEnd) {
  for (RunWindowState state : {RunWindowState::running, RunWindowState::stopping}) {
    Dialog d;
    std::vector<DialogCall> calls;
    attach_recording_back_end(&d, &calls);
    RUN_WINDOW_STATE = state;
    STATUS_WINDOW_CALLBACK(&d, control::RUN, Notification::pressed);
    STATUS_WINDOW_CALLBACK(&d, control::RESTART, Notification::pressed);
    EXPECT_TRUE(calls.empty());
    EXPECT_FALSE(MODEL_THREAD_HANDLE.thread.joinable());
  }
  RUN_WINDOW_STATE = RunWindowState::pending;
}

// Without a thread handle (after Stop) a priority press only moves the
// disabled button; other ids and the dialog's release do nothing.
TEST(StatusWindowCallback, PriorityPressWithoutAHandleMovesTheDisabledButton) {
  Dialog d;
  std::vector<DialogCall> calls;
  attach_recording_back_end(&d, &calls);
  MODEL_THREAD_HANDLE.handle_held = false;
  STATUS_WINDOW_CALLBACK(&d, control::HIGH, Notification::pressed);
  ASSERT_EQ(calls.size(), 7u);
  const int order[] = {control::IDLE, control::HIGHEST, control::HIGH, control::NORMAL, control::LOW, control::LOWEST};
  for (std::size_t n = 0; n < 6; ++n) {
    EXPECT_EQ(calls[n].id, order[n]);
    EXPECT_TRUE(calls[n].enabled);
  }
  EXPECT_EQ(calls[6].id, control::HIGH);
  EXPECT_FALSE(calls[6].enabled);
  calls.clear();
  STATUS_WINDOW_CALLBACK(&d, 1003, Notification::pressed);
  STATUS_WINDOW_CALLBACK(&d, control::DIALOG, Notification::destroyed);
  STATUS_WINDOW_CALLBACK(&d, control::CLOSE, Notification::pressed);
  EXPECT_TRUE(calls.empty());
  EXPECT_FALSE(MODEL_THREAD_HANDLE.thread.joinable());
}

}  // namespace
}  // namespace tv
