// The values that the wall-function closure cannot work with, run through the
// program: each run ends with its one exact line in tv.err and a non-zero
// exit status.
#include <gtest/gtest.h>

#include <string>

#include "support/read_case.h"

namespace tv {
namespace {

using namespace tv::testing;

// Run the case of control file c, with line `line` of its bathymetry file
// (0: none) replaced by `text`.
ProgramResult run_case(ControlFile& c, int line = 0, const std::string& text = "") {
  c.set(5, 1, 2, "60.0");  // a run that reads on would end on its start day
  write_case(c);
  if (line > 0) {
    std::string b = read_file("bth1.npt");
    std::size_t p = 0;
    for (int k = 1; k < line; ++k) p = b.find('\n', p) + 1;
    write_file("bth1.npt", b.replace(p, b.find('\n', p) - p, text));
  }
  write_file("el_obs.npt", observed_elevations());
  return run_program(TV_PROGRAM);
}

TEST(CaseClosureInputErrors, WallFunctionValues) {
  {
    // a log-law constant of 0 in a TKE1 waterbody
    ScratchDir dir;
    ControlFile c;
    c.set(21, 1, 1, "    TKE1").set(21, 1, 5, "0.0");
    const ProgramResult r = run_case(c);
    EXPECT_NE(r.exit_status, 0);
    EXPECT_EQ(r.output, "Input error - see tv.err\n");
    EXPECT_EQ(read_file("tv.err"), "Input error in tv_con.npt, line " + std::to_string(c.line_number(21, 1)) +
                                       ", columns 41-48, INITIAL_LOG_LAW_CONSTANT: the log-law constant of the "
                                       "TKE1 wall function must be above 0 \"     0.0\"\n");
  }
  {
    // the rough-wall law with Chezy friction and a Chezy coefficient of 0 at
    // segment 3 (the third value of the friction block, line 13)
    ScratchDir dir;
    ControlFile c;
    c.set(20, 1, 7, "    CHEZ").set(21, 1, 1, "    TKE1").set(21, 1, 7, "20.0");
    const ProgramResult r = run_case(c, 13, "    50.0    50.0     0.0    50.0    50.0");
    EXPECT_NE(r.exit_status, 0);
    EXPECT_EQ(r.output, "Input error - see tv.err\n");
    EXPECT_EQ(read_file("tv.err"),
              "Input error in bth1.npt, line 13, columns 17-24, BOTTOM_FRICTION: with the rough-wall law of the TKE1 "
              "closure a Chezy coefficient must be above 0 \"     0.0\"\n");
  }
}

}  // namespace
}  // namespace tv
