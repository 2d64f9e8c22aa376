// Control files whose faults only the initialisation can see, run through the
// program: each run ends with its one line in tv.err, naming the line and the
// field of the card that holds the value, and a non-zero exit status.
#include <gtest/gtest.h>

#include <functional>

#include "support/boundary_files.h"
#include "support/read_case.h"

namespace tv {
namespace {

using namespace tv::testing;

struct Case {
  const char* what;
  CaseShape shape;
  std::function<void(ControlFile&)> change;
  std::function<std::string(const ControlFile&)> line;  // the expected tv.err line
};

CaseShape three_branches(int waterbodies) {
  CaseShape s;
  s.waterbodies = waterbodies;
  s.branches = 3;  // segments 2-4, 7-9 and 12-14
  return s;
}

TEST(CaseSetupErrors, EachEndsWithItsLineInTheErrorFile) {
  const std::vector<Case> cases = {
      {"a link to a segment inside another branch", three_branches(1),
       [](ControlFile& c) { c.set(11, 3, 3, "-8"); },
       [](const ControlFile& c) {
         return "Input error in tv_con.npt, line " + std::to_string(c.line_number(11, 3)) +
                ", columns 25-32, UPSTREAM_HEAD_SEGMENT: a negative upstream head segment must be -1 or the last "
                "segment of the first branch that holds it \"      -8\"";
       }},
      {"a link to a boundary segment", three_branches(1), [](ControlFile& c) { c.set(11, 2, 3, "-5"); },
       [](const ControlFile& c) {
         return "Input error in tv_con.npt, line " + std::to_string(c.line_number(11, 2)) +
                ", columns 25-32, UPSTREAM_HEAD_SEGMENT: a negative upstream head segment must be -1 or the last "
                "segment of the first branch that holds it \"      -5\"";
       }},
      // The first waterbody ends at branch 1, the second holds branch 3 only.
      {"a branch in no waterbody", three_branches(2), [](ControlFile& c) { c.set(12, 1, 5, "1"); },
       [](const ControlFile& c) {
         return "Input error in tv_con.npt, line " + std::to_string(c.line_number(11, 2)) +
                ", columns 9-16, BRANCH_UP_SEGMENT: branch 2 lies in no waterbody's range of FIRST_BRANCH to "
                "LAST_BRANCH \"       7\"";
       }},
  };
  for (const Case& k : cases) {
    ScratchDir dir;
    ControlFile c(k.shape);
    c.set(5, 1, 2, "60.0");
    k.change(c);
    write_case(c);
    write_file("el_obs.npt", observed_elevations());
    ProgramResult r = run_program(TV_PROGRAM);
    EXPECT_NE(r.exit_status, 0) << k.what;
    EXPECT_EQ(r.output, "Input error - see tv.err\n") << k.what;
    EXPECT_EQ(read_file("tv.err"), k.line(c) + "\n") << k.what;
  }
}

// A link to the end of another branch is made: the run goes on.
TEST(CaseSetupErrors, AReachableLinkRunsToNormalTermination) {
  ScratchDir dir;
  ControlFile c(three_branches(1));
  c.set(5, 1, 2, "60.0");
  c.set(11, 3, 3, "-9");
  write_case(c);
  write_boundary_files(c.shape());
  write_file("el_obs.npt", observed_elevations());
  ProgramResult r = run_program(TV_PROGRAM);
  EXPECT_EQ(r.exit_status, 0);
  EXPECT_FALSE(exists("tv.err"));
}

// Branches of two waterbodies may join: the outlets of a branch feed a branch
// of another waterbody, a branch ends at an internal head on a segment of
// another waterbody's branch at either end, or continues the last segment of
// one. Each run maps its junction across the two layerings for a few steps and
// ends normally.
TEST(CaseSetupErrors, JunctionsBetweenWaterbodiesRun) {
  // Waterbody 1 holds branches 1 and 2 (segments 2-4, 7-9), waterbody 2 branch 3 (12-14).
  const std::vector<std::pair<const char*, std::function<void(ControlFile&)>>> cases = {
      {"outlets feeding a branch of another waterbody", [](ControlFile& c) { c.set(11, 3, 3, "-9"); }},
      {"a downstream head at a branch of another waterbody", [](ControlFile& c) { c.set(11, 3, 4, "8"); }},
      {"an upstream head at a branch of another waterbody", [](ControlFile& c) { c.set(11, 3, 3, "3"); }},
      {"a branch continuing a branch of another waterbody",
       [](ControlFile& c) { c.set(11, 2, 3, "14").set(11, 3, 4, "7"); }},
  };
  for (const auto& [what, change] : cases) {
    ScratchDir dir;
    ControlFile c(three_branches(2));
    c.set(5, 1, 2, "60.05");
    change(c);
    write_case(c);
    write_boundary_files(c.shape());
    write_file("el_obs.npt", observed_elevations());
    ProgramResult r = run_program(TV_PROGRAM);
    EXPECT_EQ(r.exit_status, 0) << what;
    EXPECT_FALSE(exists("tv.err")) << what << ": " << (exists("tv.err") ? read_file("tv.err") : "");
  }
}

}  // namespace
}  // namespace tv
