// Malformed or inconsistent control files run through the program: each run
// ends with its one exact line in tv.err and a non-zero exit status.
#include <gtest/gtest.h>

#include <functional>

#include "support/read_case.h"

namespace tv {
namespace {

using namespace tv::testing;

// Both members are functions because the expected line depends on the changed control file: text
// edits the ControlFile it is given, and line is called later with that same object to work out
// the number.
struct Case {
  const char* what;
  std::function<std::string(ControlFile&)> text;  // the control file's text, after changes
  std::function<std::string(const ControlFile&)> line;  // the expected tv.err line
};

void run_cases(const std::vector<Case>& cases) {
  for (const Case& k : cases) {
    ScratchDir dir;
    ControlFile c;
    c.set(5, 1, 2, "60.0");  // a run that reads on would end on its start day
    write_case(c);
    // This call must come before k.line(c), since it changes c in place and the expected line
    // number is counted from the changed cards.
    write_file("tv_con.npt", k.text(c));
    write_file("el_obs.npt", observed_elevations());
    ProgramResult r = run_program(TV_PROGRAM);
    EXPECT_NE(r.exit_status, 0) << k.what;
    EXPECT_EQ(r.output, "Input error - see tv.err\n") << k.what;
    // The whole file is compared, so a second message or a missing final newline fails the case
    // too.
    EXPECT_EQ(read_file("tv.err"), k.line(c) + "\n") << k.what;
  }
}

// Takes the number from the control file itself, so expectations hold when an earlier card gains
// or loses lines; line counts a card's data lines from 1.
std::string at(const ControlFile& c, int card, int line = 1) { return std::to_string(c.line_number(card, line)); }

TEST(CaseInputErrors, EachEndsWithItsLineInTheErrorFile) {
  run_cases({
      {"letters in a numeric field",
       [](ControlFile& c) { return c.set(17, 1, 9, "1O.0").text(); },
       [](const ControlFile& c) {
         // The label fills columns 1-8 and fields are 8 wide, so field n starts at column 8n + 1:
         // field 9 covers 73-80. The quoted value is the whole field with its leading blanks, and
         // its second character is the letter O.
         return "Input error in tv_con.npt, line " + at(c, 17) +
                ", columns 73-80, WIND_HEIGHT: not a number \"    1O.0\"";
       }},
      {"a branch that runs past NSEGMENTS", [](ControlFile& c) { return c.set(11, 1, 2, "5").text(); },
       [](const ControlFile& c) {
         return "Input error in tv_con.npt, line " + at(c, 11) +
                ", columns 17-24, BRANCH_DOWN_SEGMENT: the branch runs past segment 4, the last that leaves room "
                "for its downstream boundary segment (NSEGMENTS = 5) \"       5\"";
       }},
      {"a time-step fraction of 0", [](ControlFile& c) { return c.set(9, 1, 1, "0").text(); },
       [](const ControlFile& c) {
         // Zero is the excluded end of the range, while 1 itself would be accepted.
         return "Input error in tv_con.npt, line " + at(c, 9) +
                ", columns 9-16, DLT_FRACTION: the time-step fraction must lie above 0 and not above 1 \"       0\"";
       }},
      {"a kinetics interval of 0", [](ControlFile& c) { return c.set(94, 1, 3, "0").text(); },
       [](const ControlFile& c) {
         return "Input error in tv_con.npt, line " + at(c, 94) +
                ", columns 25-32, KINETICS_INTERVAL: the kinetics interval must be 1 step or more \"       0\"";
       }},
      {"a withdrawal-output segment outside every waterbody",
       [](ControlFile& c) {
         // The last value on card 87 matches the number of segments listed on card 90: 1 here, 2
         // in the next case.
         return c.line(87, 1, data_line("WITH OUT", {"      ON", "0", "1"}))
             .lines(90, list_lines("WITH SEG", {"5"}))
             .text();
       },
       [](const ControlFile& c) {
         return "Input error in tv_con.npt, line " + at(c, 90) +
                ", columns 9-16, WITHDRAWAL_OUTPUT_SEGMENTS: not a segment of any waterbody's segment range \"       "
                "5\"";
       }},
      {"a withdrawal-output segment listed twice",
       [](ControlFile& c) {
         return c.line(87, 1, data_line("WITH OUT", {"      ON", "0", "2"}))
             .lines(90, list_lines("WITH SEG", {"3", "3"}))
             .text();
       },
       [](const ControlFile& c) {
         // The second entry is the one reported, hence field 2 in columns 17-24.
         return "Input error in tv_con.npt, line " + at(c, 90) +
                ", columns 17-24, WITHDRAWAL_OUTPUT_SEGMENTS: listed twice: both entries would write the same files "
                "\"       3\"";
       }},
      {"a file one line short", [](ControlFile& c) { return c.first_lines(c.line_count() - 1); },
       [](const ControlFile& c) {
         // With N lines in the full file, N - 1 are written, and the error names line N, the one
         // that could not be read.
         return "Input error in tv_con.npt, line " + std::to_string(c.line_count()) +
                ", columns 9-80, SPARE_FILE_NAME: the file ends before card 194 is complete \"\"";
       }},
      {"a file that ends inside the snapshot cards",
       [](ControlFile& c) { return c.text_through(60); },
       [](const ControlFile& c) {
         // the separator line of card 61 is missing
         return "Input error in tv_con.npt, line " + std::to_string(c.line_number(61) - 2) +
                ", columns 9-16, SNAPSHOT_OUTPUT_SEGMENTS: the file ends before card 61 is complete \"\"";
       }},
  });
}

}  // namespace
}  // namespace tv
