// The time-varying inputs under the run driver: JDAY stepped through a
// meteorology file and a tributary file, the values in force at every step
// head, the earliest next day and the cap of the step at one second past it;
// a meteorology file that ends before the end day, and a malformed number in a
// tributary file.
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "boundary/input_files.h"
#include "boundary/input_fixture.h"
#include "common/clock.h"
#include "common/model_arrays.h"
#include "common/run_state.h"
#include "common/units.h"
#include "driver/run_model.h"
#include "output/finish_run.h"
#include "test_support.h"

namespace tv {
namespace {

using tv::test::InputModel;
using tv::test::one_line_records;
using tv::testing::exists;
using tv::testing::read_file;
using tv::testing::ScratchDir;
using tv::testing::write_file;

struct StepHead {
  double jday, next_update_day, dlt, tair, qtr;
};

class InputsUnderTheDriver : public ::testing::Test {
 protected:
  void SetUp() override {
    fix_clock_for_tests(ClockReading{2026, 12, 21, 14, 5, 9, 123});
    STOP_REQUESTED = false;
    RESTART_REQUESTED = false;
    RunOperations ops = default_run_operations();
    auto nothing = [] {};
    ops.read_input = [this] {
      units::close(CONTROL_UNIT);
      m.d.tributaries = 1;
      m.build();
      START_DAY = 10.0;
      END_DAY = 10.5;
      RESTART_IN_WORD = "     OFF";
    };
    // Initialisation's last phases for the inputs: open, then the first read-ahead.
    ops.initialize_model = [] {
      JDAY = START_DAY;
      ELAPSED_SECONDS = START_DAY * 86400.0;
      DLT = 3600.0;
      DLT_PREVIOUS = DLT;
      NIT = 0;
      OPEN_INPUT_FILES();
      READ_INPUT_FILES(NEXT_UPDATE_DAY);
      END_OF_RUN = JDAY > END_DAY;
    };
    ops.open_output_files = nothing;
    ops.read_input_files = [this](double& next_day) {
      ++reads;
      READ_INPUT_FILES(next_day);
    };
    ops.assemble_sources_sinks = [this] {
      // the step as the driver capped it, with the values in force at its head
      heads.push_back({JDAY, NEXT_UPDATE_DAY, DLT, TAIR(1), QTR(1)});
    };
    ops.waterbody_loop_1 = nothing;
    ops.waterbody_loop_2 = nothing;
    ops.waterbody_loop_3 = [] { return StepDecision::accepted; };
    ops.accept_step = nothing;
    ops.temperature_step = nothing;
    ops.constituent_step = nothing;
    ops.adjust_active_grid = nothing;
    ops.check_balances = nothing;
    ops.end_of_step_update = [] {
      NIT = NIT + 1;
      ELAPSED_SECONDS = ELAPSED_SECONDS + DLT;
      JDAY = ELAPSED_SECONDS / 86400.0;
      END_OF_RUN = JDAY >= END_DAY;
      DLT = 3600.0;  // the step grows back to an hour
    };
    ops.write_outputs = nothing;
    ops.show_run_end = [this](Dialog*, const Text<72>& t, int) { final_text = t.trimmed(); };
    run_operations() = ops;
    write_file("tv_con.npt", "scripted\n");
    write_file("el_obs.npt", tv::testing::observed_elevations());
  }
  void TearDown() override {
    run_operations() = default_run_operations();
    fix_clock_for_tests(std::nullopt);
    tv::test::release_inputs();
  }
  void run() {
    Dialog dialog;
    RUN_MODEL(&dialog);
  }

  ScratchDir dir;
  InputModel m;
  std::vector<StepHead> heads;
  int reads = 0;
  std::string final_text;
};

// Meteorology records on days 9.5, 10.0, 10.1, 10.1 and 10.3 (then the file
// ends, before the end day 10.5); tributary flow records on 10.0, 10.2 and
// 10.6, its temperature on 10.0 and 11.0. Nothing is interpolated.
TEST_F(InputsUnderTheDriver, ValuesInForceEarliestDayAndStepCap) {
  auto met = [](double day, double tair) { return std::vector<double>{day, tair, 5.0, 2.0, 1.0, 3.0}; };
  m.write_surface_files({met(9.5, 1.0), met(10.0, 2.0), met(10.1, 3.0), met(10.1, 4.0), met(10.3, 5.0)});
  write_file("qtr1.npt", one_line_records({{10.0, 10.0}, {10.2, 20.0}, {10.6, 30.0}}));
  write_file("ttr1.npt", one_line_records({{10.0, 5.0}, {11.0, 6.0}}));
  run();

  EXPECT_EQ(final_text, "Normal termination at 14:05:09 on 12/21/26");
  ASSERT_FALSE(heads.empty());
  EXPECT_GE(heads.back().jday + heads.back().dlt / 86400.0, 10.5);
  const double second = 1.0 / 86400.0;
  int heads_one_second_past_a_record = 0;
  for (const StepHead& h : heads) {
    // in force: the last record at or before JDAY; both records of day 10.1
    // pass in one call and the second stays
    const double tair = h.jday < 10.1 ? 2.0 : h.jday < 10.3 ? 4.0 : 5.0;
    const double qtr = h.jday < 10.2 ? 10.0 : 20.0;
    EXPECT_EQ(h.tair, tair) << h.jday;
    EXPECT_EQ(h.qtr, qtr) << h.jday;
    // the earliest next day over both files; once the meteorology has ended
    // only the tributary's days count
    const double next = h.jday < 10.1 ? 10.1 : h.jday < 10.2 ? 10.2 : h.jday < 10.3 ? 10.3 : 10.6;
    EXPECT_DOUBLE_EQ(h.next_update_day, next) << h.jday;
    // no step ends more than one second past the next day
    EXPECT_LE(h.dlt, (h.next_update_day - h.jday) * 86400.0 + 1.0 + 1e-6) << h.jday;
    for (double day : {10.1, 10.2, 10.3})
      if (std::fabs(h.jday - (day + second)) < 1e-9) ++heads_one_second_past_a_record;
  }
  EXPECT_EQ(heads_one_second_past_a_record, 3);
  EXPECT_EQ(reads, 3);  // at 10.1, 10.2 and 10.3, one second past each
  EXPECT_EQ(read_file("tv.wrn"),
            "Input file met1.npt ends after its record of day 10.300; that record stays in force to the end of the "
            "run\n");
}

TEST_F(InputsUnderTheDriver, MalformedNumberInATributaryFileEndsTheRunWithItsLine) {
  auto met = [](double day) { return std::vector<double>{day, 10.0, 5.0, 2.0, 1.0, 3.0}; };
  m.write_surface_files({met(10.0), met(11.0)});
  write_file("qtr1.npt", std::string(tv::test::HEADER) +
                             "    10.0    10.0\n"
                             "    10.2    20.0\n"
                             "    10.4   3O.25\n");
  write_file("ttr1.npt", one_line_records({{10.0, 5.0}, {11.0, 6.0}}));
  run();
  EXPECT_EQ(final_text, "Input error - see tv.err");
  EXPECT_EQ(read_file("tv.err"),
            "Input error in qtr1.npt, line 6, columns 9-16, QTR_NEXT: not a number \"   3O.25\"\n");
  // the run ends at the step head that passes the record of day 10.2 and
  // reads the one after it
  ASSERT_FALSE(heads.empty());
  EXPECT_LT(heads.back().jday, 10.2);
  EXPECT_FALSE(exists("tv.wrn"));
}

}  // namespace
}  // namespace tv
