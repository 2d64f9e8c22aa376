// The program run in a directory, as a modeller starts it: the status texts it
// prints, the files it leaves and its exit status.
#include <gtest/gtest.h>

#include "support/read_case.h"
#include "test_support.h"

namespace tv {
namespace {

using namespace tv::testing;

TEST(CaseProgram, EmptyDirectoryCannotOpenControlFile) {
  ScratchDir dir;
  ProgramResult r = run_program(TV_PROGRAM);
  EXPECT_EQ(r.output, "Could not open tv_con.npt\n");
  EXPECT_NE(r.exit_status, 0);
  EXPECT_FALSE(exists("tv.err"));
  EXPECT_FALSE(exists("tv.wrn"));
}

TEST(CaseProgram, MalformedCardEndsWithItsErrorLine) {
  ScratchDir dir;
  DimensionCards d;
  d.card1 = {"1", "x1", "3", "6", "1"};
  write_file("tv_con.npt", control_file_head(d));
  write_file("el_obs.npt", observed_elevations());
  write_file("tv.wrn", "left from an earlier run\n");
  ProgramResult r = run_program(TV_PROGRAM);
  EXPECT_NE(r.exit_status, 0);
  EXPECT_EQ(r.output, "Input error - see tv.err\n");  // before "Executing": the input never read
  EXPECT_EQ(read_file("tv.err"),
            "Input error in tv_con.npt, line 16, columns 17-24, NBRANCHES: not an integer \"      x1\"\n");
  EXPECT_FALSE(exists("tv.wrn"));  // no warning in this run
}

TEST(CaseProgram, MinimalCaseRunsToNormalTermination) {
  ScratchDir dir;
  ControlFile c;
  c.set(5, 1, 2, "60.0");  // the run ends on its start day, after one step
  write_case(c);
  write_file("el_obs.npt", observed_elevations());
  ProgramResult r = run_program(TV_PROGRAM);
  EXPECT_EQ(r.exit_status, 0);
  EXPECT_EQ(r.output.substr(0, 10), "Executing\n");
  EXPECT_EQ(r.output.substr(10, 22), "Normal termination at ");
  EXPECT_FALSE(exists("tv.err"));
  EXPECT_FALSE(exists("tv.wrn"));
}

}  // namespace
}  // namespace tv
