// The end of a run: exact statistics lines, the message files and the error
// dump by rule, failures of the end itself reported, and nothing left open or
// allocated, run after run.
#include <gtest/gtest.h>

#include <filesystem>

#include "common/clock.h"
#include "common/errors.h"
#include "common/units.h"
#include "driver/run_model.h"
#include "output/finish_run.h"
#include "output/output_files.h"
#include "output/output_pass.h"
#include "output_fixture.h"
#include "test_support.h"

namespace tv {
namespace {

using namespace tv::testing;

// Gives each test a scratch directory and a fixed clock. The model state is global and outlives a
// test, so whatever a test switches on has to be put back in TearDown for the next one.
class EndOfRun : public ::testing::Test {
 protected:
  // Fixed at 09:05:00 on 3 July 2010, which the termination texts below print as "09:05:00 on
  // 07/03/10".
  void SetUp() override { fix_clock_for_tests(ClockReading{2010, 7, 3, 9, 5, 0, 0}); }
  // Runs before the member dir is destroyed, so files still open after a failed assertion are
  // closed first.
  void TearDown() override {
    units::close_all();
    fix_clock_for_tests(std::nullopt);
    ERROR_STOP = WARNING_WRITTEN = false;
    STOP_REQUESTED = false;
  }
  ScratchDir dir;
};


// The first case has no iterations and must print 0.00 % rather than divide by zero. The second
// gives 3 violations in 200 iterations, 1.50 %; its average step of 59.9 s is cut to 59, not
// rounded, and 10.5 days split into 10 days and 12.00 hours.
TEST_F(EndOfRun, StatisticsLinesAreExact) {
  struct Case {
    int nit, nv;
    double dltav, eltmjd;
    const char* violations;
    const char* average;
    const char* simulation;
  } cases[] = {
      {0, 0, 0.0, 0.0, "    % violations       = 0.00", "    Average timestep   = 0 sec",
       "  Simulation time      = 0 days 0.00 hours"},
      {200, 3, 59.9, 10.5, "    % violations       = 1.50", "    Average timestep   = 59 sec",
       "  Simulation time      = 10 days 12.00 hours"},
  };
  for (const Case& c : cases) {
    NIT = c.nit;
    NV = c.nv;
    DLTAV = c.dltav;
    ELTMJD = c.eltmjd;
    // The runtime is the difference of the two readings: 150 - 30 = 120 s, printed as 2.00 min.
    CPU_SECONDS = 150.0;
    CPU_START_SECONDS = 30.0;
    NSEGMENTS = 12;
    NLAYERS = 20;
    MAX_ACTIVE_CELLS = 140;
    MIN_ACTIVE_CELLS = 128;
    // Printed with one decimal, so 250.04 appears as 250.0.
    MIN_SEGMENT_LENGTH = 250.04;
    MAX_SEGMENT_LENGTH = 1200.0;
    MIN_LAYER_THICKNESS = 0.5;
    MAX_LAYER_THICKNESS = 2.0;
    STATUS_TEXT = "Execution stopped at 09:05:00 on 07/03/10";
    const std::string want = std::string("\nExecution stopped at 09:05:00 on 07/03/10\n\n") +
                             "Runtime statistics\n"
                             "  Grid                 = 12 x 20\n"
                             "  Maximum active cells = 140\n"
                             "  Minimum active cells = 128\n"
                             "  Segment lengths, m   = 250.0-1200.0\n"
                             "  Layer heights, m     = 0.5-2.0\n"
                             "  Timestep\n" +
                             "    Total iterations   = " + std::to_string(c.nit) + "\n" +
                             "    # of violations    = " + std::to_string(c.nv) + "\n" + c.violations + "\n" +
                             c.average + "\n" + c.simulation + "\n" + "  Total CPU runtime    = 2.00 min\n";
    EXPECT_EQ(END_OF_RUN_BLOCK(), want);
  }
}

// The fixture run up to its first output pass.
void open_and_write_fixture() {
  build_output_fixture();
  // The message files are opened before the output files, so a failure to open one of those has
  // somewhere to be reported. A failed ASSERT leaves only this helper, not the test that called
  // it.
  ASSERT_TRUE(open_error_file());
  ASSERT_TRUE(open_warning_file());
  OPEN_OUTPUT_FILES();
  ASSERT_FALSE(ERROR_STOP);
  WRITE_OUTPUTS();
}

TEST_F(EndOfRun, FatalErrorKeepsTvErrAndWritesTheDumpInItsOrder) {
  open_and_write_fixture();
  model_error("Water surface unstable at segment 4");
  FINISH_RUN();
  EXPECT_EQ(read_file("tv.err"), "Water surface unstable at segment 4\n");
  // The helper opened tv.wrn, but no warning was written, so the end of the run leaves no such
  // file.
  EXPECT_FALSE(exists("tv.wrn"));
  const std::string snapshot = read_file("snapshot.opt");
  EXPECT_NE(snapshot.find("\nRuntime error - see tv.err\n\nRuntime statistics\n"), std::string::npos);
  const std::string dump = read_file("TVErrordump.opt");
  // Each label is sought from just after the start of the previous one, which proves the order as
  // well as the presence. The blanks around a label keep " Z " from matching inside " SZ " and " Q
  // " inside " QC ".
  size_t last = 0;
  for (const char* label : {" SZ ", " Z ", " H2KT ", " H1KT ", " WSE ", " Q ", " QC ", " T1 ", " T2 ", " SUKT ",
                            " UKT ", " QIN ", " QTR ", " QWD "}) {
    const size_t p = dump.find(label, last);
    ASSERT_NE(p, std::string::npos) << label;
    last = p + 1;
  }
  // Row KT = 2 of T1 at segment 1 and QWD of the one withdrawal close the dump.
  EXPECT_NE(dump.find("T1   14.913000000000002"), std::string::npos);
  EXPECT_NE(dump.find("QWD   2.5000000000000000"), std::string::npos);
  // A fatal error must release files and arrays just as a normal end does.
  EXPECT_EQ(units::open_count(), 0);
  EXPECT_EQ(arrays_allocated(), 0);
}

TEST_F(EndOfRun, WarningAloneKeepsTvWrnAndWritesNoDump) {
  open_and_write_fixture();
  write_warning("Low water at segment 3");
  FINISH_RUN();
  EXPECT_TRUE(exists("tv.wrn"));
  EXPECT_FALSE(exists("tv.err"));
  EXPECT_FALSE(exists("TVErrordump.opt"));
  // A warning does not count as an error: the run still ends normally.
  EXPECT_EQ(STATUS_TEXT.trimmed(), "Normal termination at 09:05:00 on 07/03/10");
}

// On Linux /dev/full opens normally but refuses writes for lack of space. Opening therefore
// succeeds, and as no output pass is made here, the failure first shows in FINISH_RUN.
TEST_F(EndOfRun, ASnapshotFileThatCannotTakeItsEndReplacesTheTerminationText) {
  if (!std::filesystem::exists("/dev/full")) GTEST_SKIP() << "no /dev/full";
  build_output_fixture();
  SNAPSHOT_FILE(1) = "/dev/full";
  TIME_SERIES_OUTPUT_ON = false;
  ASSERT_TRUE(open_error_file());
  OPEN_OUTPUT_FILES();
  ASSERT_FALSE(ERROR_STOP);
  FINISH_RUN();
  EXPECT_EQ(STATUS_TEXT.trimmed(), "Runtime error - see tv.err");
  EXPECT_NE(read_file("tv.err").find("Could not write the end of the run to the snapshot file /dev/full"),
            std::string::npos);
  EXPECT_EQ(units::open_count(), 0);
}

TEST_F(EndOfRun, AFullDiskEndsTheOutputPassWithItsError) {
  if (!std::filesystem::exists("/dev/full")) GTEST_SKIP() << "no /dev/full";
  build_output_fixture();
  TIME_SERIES_OUTPUT_ON = false;
  SNAPSHOT_FILE(1) = "/dev/full";
  ASSERT_TRUE(open_error_file());
  OPEN_OUTPUT_FILES();
  WRITE_OUTPUTS();
  // Unlike in the test above, the error is raised by the output pass itself, before FINISH_RUN is
  // called.
  EXPECT_TRUE(ERROR_STOP);
  EXPECT_EQ(STATUS_TEXT.trimmed(), "Runtime error - see tv.err");
  FINISH_RUN();
  EXPECT_NE(read_file("tv.err").find("Could not write the output file /dev/full"), std::string::npos);
}

TEST_F(EndOfRun, AnOutputNameTakenByADirectoryEndsTheRunWithItsError) {
  // The run driver with the input and initialisation scripted: the opening of
  // the output files fails, no step is taken, the run ends through its end.
  std::filesystem::create_directory("snapshot.opt");
  write_file("tv_con.npt", "scripted\n");
  RunOperations& ops = run_operations();
  // The operations are reached by reference and shared by the whole process, so a copy is kept to
  // restore them.
  const RunOperations saved = ops;
  int passes = 0;
  ops.read_input = [] {
    units::close(CONTROL_UNIT);
    build_output_fixture();
    open_error_file();
    open_warning_file();
  };
  ops.read_restart = [] {};
  // With END_OF_RUN false, a count of zero passes cannot come from a run that was already over.
  ops.initialize_model = [] { END_OF_RUN = false; };
  ops.write_outputs = [&passes] { ++passes; };
  ops.show_run_end = [](Dialog*, const Text<72>&, int) {};
  RUN_MODEL(nullptr);
  // Restored before the checks, because the write_outputs lambda refers to the local passes and
  // must not outlive this test.
  ops = saved;
  EXPECT_EQ(passes, 0);
  EXPECT_EQ(STATUS_TEXT.trimmed(), "Runtime error - see tv.err");
  // Comparing the whole file also shows that the failure is reported once, with no further message
  // after it.
  EXPECT_EQ(read_file("tv.err"), "Could not open the output file snapshot.opt: a directory of that name exists\n");
  EXPECT_FALSE(exists("tv.wrn"));
  EXPECT_EQ(units::open_count(), 0);
  EXPECT_EQ(arrays_allocated(), 0);
}

TEST_F(EndOfRun, TwoRunsInOneProcessLeaveNoFileOpenAndNoArrayAllocated) {
  for (int run = 1; run <= 2; ++run) {
    open_and_write_fixture();
    FINISH_RUN();
    EXPECT_EQ(units::open_count(), 0) << "run " << run;
    EXPECT_EQ(arrays_allocated(), 0) << "run " << run;
    EXPECT_EQ(array_bytes_allocated(), 0) << "run " << run;
    // The second run writes its files afresh from their start.
    EXPECT_EQ(read_file("snapshot.opt").find("TARNVALE V3.6"), 0u);
    // Searching from position 1 skips the title at the start; a second one would mean the run had
    // appended to the earlier file.
    EXPECT_EQ(read_file("snapshot.opt").find("TARNVALE V3.6", 1), std::string::npos);
  }
}

}  // namespace
}  // namespace tv
