// Pipe cards that the pipe solver cannot work with, run through the program:
// a pipe of 0 m or negative length, a drop between the inverts longer than
// the pipe, a negative diameter. Each run ends with its one exact line in
// tv.err and a non-zero exit status; a pipe of diameter 0 (always dry) and a
// drop as long as the pipe read.
#include <gtest/gtest.h>

#include <functional>

#include "support/read_case.h"

namespace tv {
namespace {

using namespace tv::testing;

CaseShape two_pipes() {
  CaseShape s;
  s.pipes = 2;
  return s;
}

// Field `field` of pipe line 2 on card 29 as the reader quotes it.
std::string quoted(const ControlFile& c, int field) {
  const int first = 9 + 8 * (field - 1);
  std::string text = c.card(29).lines.at(1);
  text.resize(static_cast<std::size_t>(first + 7), ' ');
  // appended, not prefixed: GCC 12 at -O3 warns falsely (-Wrestrict) on a
  // literal + a temporary string here
  std::string q = "\"";
  q += text.substr(static_cast<std::size_t>(first - 1), 8);
  return q + "\"";
}

std::string error_line(const ControlFile& c, int field, const std::string& name, const std::string& problem) {
  const int first = 9 + 8 * (field - 1);
  return "Input error in tv_con.npt, line " + std::to_string(c.line_number(29, 2)) + ", columns " +
         std::to_string(first) + "-" + std::to_string(first + 7) + ", " + name + ": " + problem + " " +
         quoted(c, field);
}

TEST(CasePipeCards, UnworkablePipesEndTheRunWithTheirLine) {
  struct Row {
    const char* what;
    std::function<void(ControlFile&)> change;
    int field;
    const char* name;
    const char* problem;
  };
  // The second pipe of the case: inverts 100 and 99 m, D = 1 m, L = 50 m.
  for (const Row& r : std::vector<Row>{
           {"a length of 0", [](ControlFile& c) { c.set(29, 2, 6, "0.0"); }, 6, "PIPE_LENGTH",
            "a pipe must be longer than 0 m"},
           {"a negative length", [](ControlFile& c) { c.set(29, 2, 6, "-50.0"); }, 6, "PIPE_LENGTH",
            "a pipe must be longer than 0 m"},
           {"a drop longer than the pipe", [](ControlFile& c) { c.set(29, 2, 6, "0.5"); }, 4,
            "PIPE_DOWNSTREAM_INVERT", "the drop from the upstream invert 100 m is longer than the pipe (0.5 m)"},
           {"a rise longer than the pipe", [](ControlFile& c) { c.set(29, 2, 4, "151.0"); }, 4,
            "PIPE_DOWNSTREAM_INVERT", "the drop from the upstream invert 100 m is longer than the pipe (50 m)"},
           {"a negative diameter", [](ControlFile& c) { c.set(29, 2, 5, "-1.0"); }, 5, "PIPE_DIAMETER",
            "a pipe diameter must not be below 0 m"},
       }) {
    ScratchDir dir;
    ControlFile c(two_pipes());
    c.set(5, 1, 2, "60.0");  // a run that reads on would end on its start day
    r.change(c);
    write_case(c);
    write_file("el_obs.npt", observed_elevations());
    ProgramResult p = run_program(TV_PROGRAM);
    EXPECT_NE(p.exit_status, 0) << r.what;
    EXPECT_EQ(p.output, "Input error - see tv.err\n") << r.what;
    EXPECT_EQ(read_file("tv.err"), error_line(c, r.field, r.name, r.problem) + "\n") << r.what;
  }
}

// Layer limits of a pipe end that leave no layer to draw from or place into.
TEST(CasePipeCards, EndLayerLimitsThatFormNoZoneEndTheRun) {
  for (int card : {30, 31}) {
    ScratchDir dir;
    ControlFile c(two_pipes());
    c.set(5, 1, 2, "60.0");
    c.set(card, 2, 5, "3").set(card, 2, 4, "4");
    write_case(c);
    write_file("el_obs.npt", observed_elevations());
    ProgramResult p = run_program(TV_PROGRAM);
    EXPECT_NE(p.exit_status, 0) << card;
    const std::string name = card == 30 ? "PIPE_UPSTREAM_TOP_LAYER" : "PIPE_DOWNSTREAM_TOP_LAYER";
    EXPECT_EQ(read_file("tv.err"), "Input error in tv_con.npt, line " + std::to_string(c.line_number(card, 2)) +
                                       ", columns 33-40, " + name +
                                       ": the top layer limit lies below the bottom layer limit 3 \"       4\"\n")
        << card;
  }
}

TEST(PipeCards, ADryPipeAndADropAsLongAsThePipeRead) {
  for (auto change : std::vector<std::function<void(ControlFile&)>>{
           // Diameter 0: always dry, whatever its length.
           [](ControlFile& c) { c.set(29, 2, 5, "0.0").set(29, 2, 6, "0.0"); },
           // A vertical drop shaft: 1 m down over 1 m.
           [](ControlFile& c) { c.set(29, 2, 6, "1.0"); }}) {
    ScratchDir dir;
    ControlFile c(two_pipes());
    change(c);
    EXPECT_EQ(read_case(c), "");
    release_case();
  }
}

}  // namespace
}  // namespace tv
