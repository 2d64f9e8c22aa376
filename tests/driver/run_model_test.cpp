// The run driver against scripted operations: the order of a run, the step
// head's cap at the next input day, rejected attempts, stops and fatal errors.
#include "driver/run_model.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "common/clock.h"
#include "common/model_arrays.h"
#include "common/option_flags.h"
#include "common/run_state.h"
#include "common/units.h"
#include "test_support.h"

namespace tv {
namespace {

using tv::testing::ScratchDir;

// Runs the driver with its operations replaced by lambdas that log their names and move a few
// globals, such as NIT, JDAY and DLT, the way a real step would. A test sets the fixture's fields,
// calls run(), then checks the logged order, the text shown at the end and the globals. The
// lambdas read the fields only when the driver calls them, so values set after SetUp still take
// effect. TearDown puts the default operations and the real clock back for the next test.
class RunDriver : public ::testing::Test {
 protected:
  void SetUp() override {
    // The texts expected at the end of a run contain this time, so "14:05:09 on 12/21/26" can be
    // compared exactly.
    fix_clock_for_tests(ClockReading{2026, 12, 21, 14, 5, 9, 123});
    STOP_REQUESTED = false;
    RESTART_REQUESTED = false;
    ops_ = default_run_operations();
    // A scripted run: one waterbody, no files beyond tv_con.npt and el_obs.npt.
    ops_.read_input = [this] {
      log("READ_INPUT");
      // The driver has opened the control file before this operation: without that file READ_INPUT
      // is not even logged.
      units::close(CONTROL_UNIT);
      NWATERBODIES = 1;
      NDATESMAX = 2;
      START_DAY = start_day;
      END_DAY = end_day;
      RESTART_IN_WORD = "     OFF";
    };
    ops_.initialize_model = [this] {
      log("INITIALIZE_MODEL");
      // Needs NWATERBODIES, so read_input must have run first; finish_run releases the array.
      SCREEN_OUTPUT_ON.allocate(NWATERBODIES);
      JDAY = START_DAY;
      ELAPSED_SECONDS = START_DAY * 86400.0;
      DLT = dlt;
      DLT_PREVIOUS = DLT;
      NIT = 0;
      NV = 0;
      NEXT_UPDATE_DAY = next_update_day;
      // Strictly greater, unlike the test after a step: a start day equal to the end day leaves
      // END_OF_RUN false here.
      END_OF_RUN = JDAY > END_DAY;
    };
    ops_.open_output_files = [this] { log("OPEN_OUTPUT_FILES"); };
    ops_.read_input_files = [this](double& next) {
      log("READ_INPUT_FILES");
      // Puts the following record far beyond the end day, so only next_update_day can cut a step.
      next = 1.0e10;
    };
    ops_.interpolate_inputs = [this] { log("INTERPOLATE_INPUTS"); };
    ops_.assemble_sources_sinks = [this] { log("ASSEMBLE_SOURCES_SINKS"); };
    ops_.waterbody_loop_1 = [this] { log("LOOP_1"); };
    ops_.waterbody_loop_2 = [this] { log("LOOP_2"); };
    ops_.waterbody_loop_3 = [this] {
      log("LOOP_3");
      // Each rejection halves DLT and counts in NV. With rejections = 2 an hour becomes 1800 s,
      // then 900 s, and the third attempt is accepted.
      if (rejections > 0) {
        --rejections;
        DLT = DLT / 2.0;
        NV = NV + 1;
        return StepDecision::rejected;
      }
      return StepDecision::accepted;
    };
    ops_.accept_step = [this] { log("ACCEPT"); };
    ops_.temperature_step = [this] { log("TEMPERATURE_STEP"); };
    ops_.adjust_active_grid = [this] {
      log("ADJUST_ACTIVE_GRID");
      // NIT still counts the finished steps here, so step 3 runs with NIT = 2. The default of -1
      // matches no step.
      if (grid_error_at_step == NIT + 1) {
        ERROR_STOP = true;
        STATUS_TEXT = "Runtime error - see tv.err";
      }
    };
    ops_.check_balances = [this] { log("CHECK_BALANCES"); };
    ops_.end_of_step_update = [this] {
      log("END_OF_STEP_UPDATE");
      NIT = NIT + 1;
      ELAPSED_SECONDS = ELAPSED_SECONDS + DLT;
      // Derived from the total seconds rather than by adding day fractions: 864000 + 12 * 3600 =
      // 907200 s gives 10.5 days.
      JDAY = ELAPSED_SECONDS / 86400.0;
      END_OF_RUN = JDAY >= END_DAY;
      // Compared after NIT has gone up, so 12 means the twelfth step and 0 never matches.
      if (stop_during_step == NIT) STOP_REQUESTED = true;
      dlt_after.push_back(DLT);
      dlt_previous_after.push_back(DLT_PREVIOUS);
      kloc_after.push_back(KLOC);
    };
    ops_.write_outputs = [this] { log("WRITE_OUTPUTS"); };
    ops_.write_restart = [this](const std::string& name) { log("WRITE_RESTART " + name); };
    ops_.finish_run = [this] {
      log("FINISH_RUN");
      // An error or a stop has already set its own text, which must survive until it is shown.
      if (!ERROR_STOP && !STOP_DECISION) STATUS_TEXT = "Normal termination at 14:05:09 on 12/21/26";
      units::close_all();
      SCREEN_OUTPUT_ON.release();
    };
    ops_.show_run_end = [this](Dialog*, const Text<72>& t, int) {
      log("SHOW_RUN_END");
      final_text = t.trimmed();
    };
    // Installs a copy, so a test that later changes ops_ itself has to assign it again before
    // run().
    run_operations() = ops_;
    tv::testing::write_file("tv_con.npt", "scripted\n");
    tv::testing::write_file("el_obs.npt", tv::testing::observed_elevations());
  }
  void TearDown() override {
    // The scripted lambdas hold a pointer to this fixture and must not stay installed once it is
    // destroyed.
    run_operations() = default_run_operations();
    fix_clock_for_tests(std::nullopt);
    STOP_REQUESTED = false;
    units::close_all();
  }
  void log(const std::string& s) { calls.push_back(s); }
  int count(const std::string& s) const {
    int n = 0;
    for (const auto& c : calls) n += c == s;
    return n;
  }
  int run() {
    Dialog dialog;
    return RUN_MODEL(&dialog);
  }

  ScratchDir dir;
  RunOperations ops_;
  std::vector<std::string> calls;
  std::string final_text;
  double start_day = 10.0, end_day = 10.5, dlt = 3600.0, next_update_day = 1.0e10;
  int rejections = 0;
  int grid_error_at_step = -1;
  int stop_during_step = -1;
  std::vector<double> dlt_after, dlt_previous_after;
  std::vector<int> kloc_after;
};

TEST_F(RunDriver, StepsUntilEndDayInOrder) {
  run();
  EXPECT_EQ(NIT, 12);  // half a day of hour steps
  EXPECT_DOUBLE_EQ(JDAY, 10.5);
  EXPECT_EQ(final_text, "Normal termination at 14:05:09 on 12/21/26");
  const std::vector<std::string> first_step = {
      "READ_INPUT", "INITIALIZE_MODEL", "OPEN_OUTPUT_FILES", "INTERPOLATE_INPUTS", "ASSEMBLE_SOURCES_SINKS",
      "LOOP_1", "LOOP_2", "LOOP_3", "ACCEPT", "TEMPERATURE_STEP", "ADJUST_ACTIVE_GRID", "CHECK_BALANCES",
      "END_OF_STEP_UPDATE", "WRITE_OUTPUTS"};
  // Stops the test here if the log is too short, since the range below would run past its end.
  ASSERT_GE(calls.size(), first_step.size());
  EXPECT_EQ(std::vector<std::string>(calls.begin(), calls.begin() + static_cast<long>(first_step.size())),
            first_step);
  EXPECT_EQ(calls.back(), "SHOW_RUN_END");
  EXPECT_EQ(calls[calls.size() - 2], "FINISH_RUN");
}

TEST_F(RunDriver, MissingControlFileShowsTextAndSkipsFinish) {
  std::filesystem::remove("tv_con.npt");
  run();
  EXPECT_EQ(final_text, "Could not open tv_con.npt");
  EXPECT_EQ(calls, std::vector<std::string>{"SHOW_RUN_END"});
}

TEST_F(RunDriver, StartDayBeyondEndDayTakesNoStep) {
  start_day = 12.0;
  end_day = 11.0;
  run();
  EXPECT_EQ(count("ASSEMBLE_SOURCES_SINKS"), 0);
  EXPECT_EQ(count("OPEN_OUTPUT_FILES"), 1);
  EXPECT_EQ(count("FINISH_RUN"), 1);
  EXPECT_EQ(final_text.rfind("Normal termination at ", 0), 0u);
}

TEST_F(RunDriver, StopBeforeFirstStepWritesRestartOfInitialState) {
  // Set before run(), so the request has to survive the driver's own start-up.
  STOP_REQUESTED = true;
  run();
  EXPECT_EQ(count("ASSEMBLE_SOURCES_SINKS"), 0);
  EXPECT_EQ(count("WRITE_RESTART rso.opt"), 1);
  EXPECT_EQ(final_text, "Execution stopped at 14:05:09 on 12/21/26");
  EXPECT_EQ(NIT, 0);
}

TEST_F(RunDriver, StopDuringLastStepCompletesStepThenStops) {
  // This step also sets END_OF_RUN; the stop takes precedence, with a restart file and the stopped
  // text instead of a normal termination.
  stop_during_step = 12;  // the step that reaches END_DAY
  run();
  EXPECT_EQ(NIT, 12);
  EXPECT_EQ(count("WRITE_OUTPUTS"), 12);
  EXPECT_EQ(count("WRITE_RESTART rso.opt"), 1);
  EXPECT_EQ(final_text, "Execution stopped at 14:05:09 on 12/21/26");
}

TEST_F(RunDriver, ErrorStopFromGridAdjustmentEndsTheStepAtOnce) {
  grid_error_at_step = 3;
  run();
  EXPECT_EQ(NIT, 2);  // the third step never reaches the time update
  EXPECT_DOUBLE_EQ(JDAY, 10.0 + 2.0 / 24.0);
  EXPECT_EQ(count("CHECK_BALANCES"), 2);
  EXPECT_EQ(count("WRITE_OUTPUTS"), 2);
  EXPECT_EQ(count("ADJUST_ACTIVE_GRID"), 3);
  EXPECT_EQ(final_text, "Runtime error - see tv.err");
}

TEST_F(RunDriver, ErrorStopWithStopPressedKeepsErrorAndWritesNoRestart) {
  grid_error_at_step = 1;
  stop_during_step = 0;
  STOP_REQUESTED = false;
  // Replaces the scripted operation, so grid_error_at_step no longer matters and the error comes
  // in the first step.
  ops_.adjust_active_grid = [this] {
    ERROR_STOP = true;
    STATUS_TEXT = "Runtime error - see tv.err";
    STOP_REQUESTED = true;  // Stop pressed in the same step
    log("ADJUST_ACTIVE_GRID");
  };
  run_operations() = ops_;
  run();
  EXPECT_EQ(count("WRITE_RESTART rso.opt"), 0);
  EXPECT_EQ(final_text, "Runtime error - see tv.err");
}

TEST_F(RunDriver, StepIsCutToOneSecondPastTheNextInputDay) {
  // The next record lies 0.25 s ahead while DLT is an hour: the step becomes
  // 1.25 s, the limiting cell (1, 1), and DLT_PREVIOUS keeps the uncut step.
  end_day = 10.0 + 2.0 / 86400.0;
  // The end day is 2 s after the start, so a first step of 1.25 s leaves the run unfinished and a
  // second step head follows.
  next_update_day = 10.0 + 0.25 / 86400.0;
  dlt = 3600.0;
  // Captures a copy of the earlier lambda; calling ops_.initialize_model from inside its own
  // replacement would recurse without end.
  ops_.initialize_model = [inner = ops_.initialize_model] {
    inner();
    // Values the driver would not produce itself: 50 must remain, while 7 and 9 must both turn
    // into 1.
    DLT_PREVIOUS = 50.0;
    KLOC = 7;
    ILOC = 9;
  };
  run_operations() = ops_;
  run();
  ASSERT_GE(dlt_after.size(), 1u);
  EXPECT_NEAR(dlt_after[0], 1.25, 1e-6);
  EXPECT_EQ(dlt_previous_after[0], 50.0);
  EXPECT_EQ(kloc_after[0], 1);
  EXPECT_EQ(ILOC, 1);
  EXPECT_EQ(count("READ_INPUT_FILES"), 1);  // read ahead at the second step head
}

TEST_F(RunDriver, RejectedAttemptIsRedoneFromSourcesAndSinks) {
  rejections = 2;
  // 900 s is the step left after two halvings of 3600 s.
  end_day = 10.0 + 900.0 / 86400.0;
  run();
  // Three attempts of the first step, each from the sources and sinks, and
  // the inputs interpolated once for it.
  std::vector<std::string> expected = {"INTERPOLATE_INPUTS"};
  for (int a = 0; a < 3; ++a)
    for (const char* s : {"ASSEMBLE_SOURCES_SINKS", "LOOP_1", "LOOP_2", "LOOP_3"}) expected.push_back(s);
  expected.push_back("ACCEPT");
  // Skips READ_INPUT, INITIALIZE_MODEL and OPEN_OUTPUT_FILES, then takes 1 + 3 * 4 + 1 = 14 calls.
  std::vector<std::string> got(calls.begin() + 3, calls.begin() + 3 + static_cast<long>(expected.size()));
  EXPECT_EQ(got, expected);
  EXPECT_EQ(NV, 2);
  EXPECT_DOUBLE_EQ(dlt_after[0], 900.0);
}

TEST_F(RunDriver, MissingObservedElevationsIsAnInputError) {
  std::filesystem::remove("el_obs.npt");
  run();
  // Unlike a missing control file, this error still passes through finish_run, which keeps the
  // text only because an error or stop is flagged by then.
  EXPECT_EQ(final_text, "Input error - see tv.err");
  EXPECT_EQ(tv::testing::read_file("tv.err"),
            "Input error in el_obs.npt, OBSERVED_ELEVATION_UNIT: the file cannot be opened\n");
  EXPECT_EQ(count("ASSEMBLE_SOURCES_SINKS"), 0);
  EXPECT_EQ(count("FINISH_RUN"), 1);
}

}  // namespace
}  // namespace tv
