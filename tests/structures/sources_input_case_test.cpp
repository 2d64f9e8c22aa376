// Faults of the inputs of the sources and sinks, run through the program: each
// ends with its one exact line in tv.err and a non-zero exit status; an
// el_obs.npt that ends before the run keeps its last record with one warning.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "support/boundary_files.h"
#include "support/read_case.h"

namespace tv {
namespace {

using namespace tv::testing;

std::string el_obs(const std::string& records) { return "observed elevations\nJDAY  ELEV\n------\n" + records; }

struct Case {
  const char* what;
  std::function<void(ControlFile&)> change;
  std::string el_obs;  // the file's records
  std::string output;  // what the program prints
  std::function<std::string(const ControlFile&)> line;  // the tv.err line
};

std::string at(const ControlFile& c, int card, int line = 1) { return std::to_string(c.line_number(card, line)); }

// Branch 1 with one outlet: its count and one value on each of cards 23-28.
void one_outlet(ControlFile& c) {
  c.set(22, 1, 1, "1");
  c.set(23, 1, 1, "     OFF").set(24, 1, 1, "2").set(25, 1, 1, "5").set(26, 1, 1, "   POINT");
  c.set(27, 1, 1, "102.0").set(28, 1, 1, "10.0");
}

CaseShape one_withdrawal_one_outlet() {
  CaseShape s;
  s.withdrawals = 1;
  s.structmax = 1;
  return s;
}

TEST(CaseSourcesInput, EachFaultEndsWithItsLineInTheErrorFile) {
  const std::string good = "        60.0         1.0       100.0         2.0\n";
  const std::string run_error = "Executing\nInput error - see tv.err\n", input_error = "Input error - see tv.err\n";
  const std::vector<Case> cases = {
      {"a letter in an elevation of el_obs.npt", [](ControlFile&) {},
       good + "        61.0         1.0       1O1.0         2.0\n", run_error,
       [](const ControlFile&) {
         return std::string("Input error in el_obs.npt, line 5, columns 25-36, OBSERVED_ELEVATION: not a number "
                            "\"       1O1.0\"");
       }},
      {"an el_obs.npt without records", [](ControlFile&) {}, "", run_error,
       [](const ControlFile&) {
         return std::string(
             "Input error in el_obs.npt, line 4, columns 1-12, OBSERVED_ELEVATION_DAY: the file holds no record \"\"");
       }},
      {"a withdrawal's top limit below its bottom limit",
       [](ControlFile& c) {
         c.set(49, 1, 1, "5");
         c.set(50, 1, 1, "4");
       },
       good, input_error,
       [](const ControlFile& c) {
         return "Input error in tv_con.npt, line " + at(c, 49) +
                ", columns 9-16, WD_TOP_LIMIT: the top layer limit lies below the bottom layer limit 4 \"       5\"";
       }},
      {"an outlet's top limit below its bottom limit",
       [](ControlFile& c) {
         one_outlet(c);
         c.set(24, 1, 1, "5");
         c.set(25, 1, 1, "3");
       },
       good, input_error,
       [](const ControlFile& c) {
         return "Input error in tv_con.npt, line " + at(c, 24) +
                ", columns 9-16, STRUCTURE_TOP_LAYER_LIMIT: the top layer limit lies below the bottom layer limit 3 "
                "\"       5\"";
       }},
      {"a line-sink outlet of width 0",
       [](ControlFile& c) {
         one_outlet(c);
         c.set(26, 1, 1, "    LINE").set(28, 1, 1, "0.0");
       },
       good, input_error,
       [](const ControlFile& c) {
         return "Input error in tv_con.npt, line " + at(c, 28) +
                ", columns 9-16, STRUCTURE_WIDTH: a line-sink outlet must be wider than 0 m \"     0.0\"";
       }},
      {"a negative wind-function exponent with evaporation on",
       [](ControlFile& c) {
         c.set(14, 1, 5, "      ON");
         c.set(17, 1, 8, "-0.5");
       },
       good, input_error,
       [](const ControlFile& c) {
         return "Input error in tv_con.npt, line " + at(c, 17) +
                ", columns 65-72, WIND_FUNCTION_EXPONENT: the wind-function exponent of a waterbody with evaporation "
                "must not be negative \"    -0.5\"";
       }},
  };
  for (const Case& k : cases) {
    ScratchDir dir;
    ControlFile c(one_withdrawal_one_outlet());
    c.set(5, 1, 2, "60.5");
    k.change(c);
    write_case(c);
    write_boundary_files(c.shape());
    write_file("el_obs.npt", el_obs(k.el_obs));
    ProgramResult r = run_program(TV_PROGRAM);
    EXPECT_NE(r.exit_status, 0) << k.what;
    EXPECT_EQ(r.output, k.output) << k.what;
    EXPECT_EQ(read_file("tv.err"), k.line(c) + "\n") << k.what;
  }
}

// The same case runs through with its inputs sound, also when el_obs.npt
// ends before the run: its last elevation stays, with one warning.
TEST(CaseSourcesInput, ObservedElevationsEndingEarlyLeaveOneWarning) {
  for (bool ends_early : {false, true}) {
    ScratchDir dir;
    ControlFile c(one_withdrawal_one_outlet());
    c.set(5, 1, 2, "60.5");
    c.set(14, 1, 5, "      ON");  // evaporation on, exponent 2
    one_outlet(c);
    write_case(c);
    write_boundary_files(c.shape());
    write_file("el_obs.npt", ends_early ? el_obs("        60.0         1.0       100.0         2.0\n")
                                        : observed_elevations());
    ProgramResult r = run_program(TV_PROGRAM);
    EXPECT_EQ(r.exit_status, 0) << ends_early;
    EXPECT_EQ(r.output.substr(0, 32), "Executing\nNormal termination at ") << ends_early;
    EXPECT_FALSE(exists("tv.err")) << ends_early;
    // Other parts of the run may warn too: count this file's line.
    const std::string line =
        "Input file el_obs.npt ends after its record of day 60.000; that record stays in force to the end of the "
        "run\n";
    const std::string warnings = exists("tv.wrn") ? read_file("tv.wrn") : "";
    int count = 0;
    for (std::size_t p = warnings.find(line); p != std::string::npos; p = warnings.find(line, p + 1)) ++count;
    EXPECT_EQ(count, ends_early ? 1 : 0) << warnings;
  }
}

}  // namespace
}  // namespace tv
