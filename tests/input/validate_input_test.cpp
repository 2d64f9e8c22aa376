// The validation after the read: every value that would index outside its
// array, divide by zero or hang a loop is refused with one input error that
// names its file, line, columns, name and text; values that can work pass.
#include <gtest/gtest.h>

#include <functional>

#include "input/reader_state.h"
#include "input/read_input.h"
#include "support/read_case.h"

namespace tv {
namespace {

using namespace tv::testing;

// One row of a table: shape builds a working control file, and change edits it so that one value
// is to be refused, or leaves it readable. The reader's whole message is compared with the one
// built from the remaining members. Rows that must read carry 0, 0, 0 and empty texts, and
// expected returns before it uses them.
struct Case {
  const char* what;
  CaseShape shape;
  std::function<void(ControlFile&)> change;
  int card, line, field;  // where the refused value stands
  const char* name;
  std::string problem;    // "" : the case must read
};

// Builds the message from the changed control file, so the quoted text is what change wrote. A
// card's label takes columns 1-8, and field n starts at column 9 + 8 * (n - 1): field 3 covers
// columns 25-32.
std::string expected(const ControlFile& c, const Case& k) {
  if (k.problem.empty()) return "";
  const int first = 9 + 8 * (k.field - 1);
  std::string text = c.card(k.card).lines.at(static_cast<std::size_t>(k.line - 1));
  // Pads a line that stops short of the field, so the quoted text is eight characters wide and
  // substr cannot start beyond the end of the string. For field 3 the line becomes 32 characters
  // long.
  text.resize(static_cast<std::size_t>(first + 7), ' ');
  return "Input error in tv_con.npt, line " + std::to_string(c.line_number(k.card, k.line)) + ", columns " +
         std::to_string(first) + "-" + std::to_string(first + 7) + ", " + k.name + ": " + k.problem + " \"" +
         text.substr(static_cast<std::size_t>(first - 1), 8) + "\"";
}

// Applies an edit to the default shape and returns the result, which lets a test keep its shapes
// const. Members that f leaves alone hold their defaults.
CaseShape with(std::function<void(CaseShape&)> f) {
  CaseShape s;
  f(s);
  return s;
}

// Each row gets a ControlFile of its own, so no edit carries over to the next row. change must run
// before expected, which takes the line number and the quoted text from the edited file. The check
// is an EXPECT: a failing row is named by what, and the rows after it still run.
void run_cases(const std::vector<Case>& cases) {
  for (const Case& k : cases) {
    ControlFile c(k.shape);
    k.change(c);
    EXPECT_EQ(read_error(c), expected(c, k)) << k.what;
  }
}

// The minimal case: one waterbody, one branch of segments 2-4, NSEGMENTS 5, NLAYERS 6, NDATESMAX 10.
TEST(ValidateInput, TimeStepGridAndOptions) {
  ScratchDir dir;
  const CaseShape m;
  // A second branch is needed for the waterbody whose branches run backwards: with one branch, a
  // first branch of 2 would already be refused as beyond NBRANCHES.
  const CaseShape two_branches = with([](CaseShape& s) { s.branches = 2; });
  // Many rows stand on or next to a limit. The fraction 1.0 passes and 1.01 is refused; a day of
  // exactly -1e9 is refused; an upstream head of -5 passes and -6 is refused, as NSEGMENTS is 5. A
  // branch may cover segments 2 to 4, because 1 and 5 are its boundary segments. Other rows try
  // one value under different settings: a wind exponent of 1.5 is refused with the equilibrium
  // temperature or simple ice, and passes with the term-by-term balance, alone or with detailed
  // ice.
  run_cases({
      {"the minimal case passes", m, [](ControlFile&) {}, 0, 0, 0, "", ""},
      {"a start day beyond the calendar", m, [](ControlFile& c) { c.set(5, 1, 1, "1.0E300"); }, 5, 1, 1,
       "START_DAY", "a day must lie within 1e9 days of the year's start"},
      {"an end day beyond the calendar", m, [](ControlFile& c) { c.set(5, 1, 2, "-1.0E9"); }, 5, 1, 2, "END_DAY",
       "a day must lie within 1e9 days of the year's start"},
      {"no time-step interval", m, [](ControlFile& c) { c.set(6, 1, 1, "0"); }, 6, 1, 1, "DLT_DATE_COUNT",
       "at least one time-step interval is needed"},
      {"a minimum step of 0", m, [](ControlFile& c) { c.set(6, 1, 2, "0.0"); }, 6, 1, 2, "DLT_MINIMUM",
       "the minimum time step must be above 0 s"},
      {"a largest step of 0", m, [](ControlFile& c) { c.set(8, 1, 1, "0.0"); }, 8, 1, 1, "DLT_MAXIMUM",
       "the largest time step of an interval must be above 0 s"},
      {"a time-step fraction of 0", m, [](ControlFile& c) { c.set(9, 1, 1, "0.0"); }, 9, 1, 1, "DLT_FRACTION",
       "the time-step fraction must lie above 0 and not above 1"},
      {"a time-step fraction above 1", m, [](ControlFile& c) { c.set(9, 1, 1, "1.01"); }, 9, 1, 1, "DLT_FRACTION",
       "the time-step fraction must lie above 0 and not above 1"},
      {"a time-step fraction of 1 passes", m, [](ControlFile& c) { c.set(9, 1, 1, "1.0"); }, 0, 0, 0, "", ""},
      {"a branch from the first segment", m, [](ControlFile& c) { c.set(11, 1, 1, "1"); }, 11, 1, 1,
       "BRANCH_UP_SEGMENT",
       "a branch's first segment must lie from 2 to NSEGMENTS - 1 = 4, leaving room for its upstream boundary "
       "segment"},
      {"a branch that runs past NSEGMENTS", m, [](ControlFile& c) { c.set(11, 1, 2, "5"); }, 11, 1, 2,
       "BRANCH_DOWN_SEGMENT",
       "the branch runs past segment 4, the last that leaves room for its downstream boundary segment "
       "(NSEGMENTS = 5)"},
      {"a branch that ends before it starts", m, [](ControlFile& c) { c.set(11, 1, 1, "4").set(11, 1, 2, "3"); },
       11, 1, 2, "BRANCH_DOWN_SEGMENT", "a branch's last segment must not lie before its first segment"},
      {"an upstream head beyond the grid", m, [](ControlFile& c) { c.set(11, 1, 3, "-6"); }, 11, 1, 3,
       "UPSTREAM_HEAD_SEGMENT", "neither 0, -1, a segment from 1 to NSEGMENTS = 5 nor minus such a segment"},
      {"an upstream link to a segment passes", m, [](ControlFile& c) { c.set(11, 1, 3, "-5"); }, 0, 0, 0, "", ""},
      {"a downstream head below -1", m, [](ControlFile& c) { c.set(11, 1, 4, "-2"); }, 11, 1, 4,
       "DOWNSTREAM_HEAD_SEGMENT", "neither 0, -1 nor a segment from 1 to NSEGMENTS = 5"},
      {"a waterbody's first branch beyond NBRANCHES", m, [](ControlFile& c) { c.set(12, 1, 4, "2"); }, 12, 1, 4,
       "FIRST_BRANCH", "not a branch from 1 to NBRANCHES = 1"},
      {"a waterbody whose branches run backwards", two_branches,
       [](ControlFile& c) { c.set(12, 1, 4, "2").set(12, 1, 5, "1").set(12, 1, 6, "1"); }, 12, 1, 5, "LAST_BRANCH",
       "a waterbody's last branch must not come before its first branch"},
      {"a reference branch outside the waterbody", m, [](ControlFile& c) { c.set(12, 1, 6, "0"); }, 12, 1, 6,
       "WATERBODY_REFERENCE_BRANCH", "not one of the waterbody's branches 1 to 1"},
      {"a wind height at the roughness height", m, [](ControlFile& c) { c.set(17, 1, 9, "0.001"); }, 17, 1, 9,
       "WIND_HEIGHT", "the wind measurement height must be above the roughness height of 0.001 m"},
      {"a wind height at a roughness raised from 0", m,
       [](ControlFile& c) { c.set(20, 1, 8, "0.0").set(17, 1, 9, "0.001"); }, 17, 1, 9, "WIND_HEIGHT",
       "the wind measurement height must be above the roughness height of 0.001 m"},
      {"an exponent of 1.5 with the equilibrium temperature", m,
       [](ControlFile& c) { c.set(17, 1, 1, "     EQU").set(17, 1, 8, "1.5"); }, 17, 1, 8,
       "WIND_FUNCTION_EXPONENT", "the equilibrium-temperature method takes a wind exponent of 1 or 2"},
      {"an exponent of 1.5 with the term-by-term balance passes", m, [](ControlFile& c) { c.set(17, 1, 8, "1.5"); },
       0, 0, 0, "", ""},
      {"an exponent of 1.5 with the term-by-term balance and simple ice", m,
       [](ControlFile& c) { c.set(17, 1, 8, "1.5").set(18, 1, 1, "      ON").set(18, 1, 2, "  SIMPLE"); }, 17, 1, 8,
       "WIND_FUNCTION_EXPONENT",
       "the simple ice method takes the equilibrium temperature, whose wind exponent is 1 or 2"},
      {"an exponent of 1.5 with the term-by-term balance and detailed ice passes", m,
       [](ControlFile& c) { c.set(17, 1, 8, "1.5").set(18, 1, 1, "      ON"); }, 0, 0, 0, "", ""},
      {"a maximum vertical eddy viscosity of 0", m, [](ControlFile& c) { c.set(21, 1, 3, ""); }, 21, 1, 3,
       "MAXIMUM_VERTICAL_EDDY_VISCOSITY", "the maximum vertical eddy viscosity must be above 0 m^2/s"},
      {"a log-law constant of 0 with TKE1", m, [](ControlFile& c) { c.set(21, 1, 1, "    TKE1").set(21, 1, 5, "0.0"); },
       21, 1, 5, "INITIAL_LOG_LAW_CONSTANT", "the log-law constant of the TKE1 wall function must be above 0"},
      {"a log-law constant of 0 with TKE passes", m, [](ControlFile& c) { c.set(21, 1, 5, "0.0"); }, 0, 0, 0, "", ""},
      {"a mixing-length fraction of 0 with TKE1, condition 1", m,
       [](ControlFile& c) { c.set(21, 1, 1, "    TKE1").set(21, 1, 4, "1").set(21, 1, 6, "0.0"); }, 21, 1, 6,
       "TKE_LENGTH_FRACTION", "the surface mixing length of the TKE1 closure must be a fraction above 0 of the depth"},
      {"a mixing-length fraction of 0 with TKE1, condition 3, passes", m,
       [](ControlFile& c) { c.set(21, 1, 1, "    TKE1").set(21, 1, 4, "3").set(21, 1, 6, "0.0"); }, 0, 0, 0, "", ""},
  });
}

// Covers the segment and layer fields of the structures. The end that a pipe or pump draws from
// must lie in a branch; the receiving end may also be 0, which stands for no receiving segment.
TEST(ValidateInput, StructuresWithdrawalsAndTributaries) {
  ScratchDir dir;
  const CaseShape one_of_each = with([](CaseShape& s) {
    s.structmax = 1;
    // One item of each kind, so that the cards of that kind have a data line for the rows below to
    // edit.
    s.pipes = s.spillways = s.gates = s.pumps = 1;
    s.barrier_ranges = s.withdrawals = s.tributaries = 1;
  });
  // The single branch covers segments 2-4, so 1 is refused for a pipe and 5 for a withdrawal
  // though both are on the grid. A barrier segment is held to the grid alone, 1 to 5, and its
  // layer to 1 to 6, so 6 and 7 are the first values too large.
  run_cases({
      {"one structure of each kind passes", one_of_each, [](ControlFile&) {}, 0, 0, 0, "", ""},
      {"more outlet structures than NSTRUCTMAX", one_of_each, [](ControlFile& c) { c.set(22, 1, 1, "2"); }, 22, 1, 1,
       "BRANCH_STRUCTURE_COUNT", "more structures than the per-branch lists hold (NSTRUCTMAX = 1)"},
      {"a pipe from a boundary segment", one_of_each, [](ControlFile& c) { c.set(29, 1, 1, "1"); }, 29, 1, 1,
       "PIPE_UPSTREAM_SEGMENT", "not a segment of any branch"},
      {"a pipe into a negative segment", one_of_each, [](ControlFile& c) { c.set(29, 1, 2, "-1"); }, 29, 1, 2,
       "PIPE_DOWNSTREAM_SEGMENT", "neither 0 (no receiving segment) nor a segment of any branch"},
      {"a spillway into segment 9", one_of_each, [](ControlFile& c) { c.set(32, 1, 2, "9"); }, 32, 1, 2,
       "SPILLWAY_DOWNSTREAM_SEGMENT", "neither 0 (no receiving segment) nor a segment of any branch"},
      {"a gate into no segment passes", one_of_each, [](ControlFile& c) { c.set(36, 1, 2, "0"); }, 0, 0, 0, "", ""},
      {"a pump from segment 0", one_of_each, [](ControlFile& c) { c.set(41, 1, 1, "0"); }, 41, 1, 1,
       "PUMP_UPSTREAM_SEGMENT", "not a segment of any branch"},
      {"a barrier beyond the grid", one_of_each, [](ControlFile& c) { c.set(43, 1, 1, "6"); }, 43, 1, 1,
       "BARRIER_SEGMENT", "not a segment from 1 to NSEGMENTS = 5"},
      {"a barrier below the last layer", one_of_each, [](ControlFile& c) { c.set(45, 1, 1, "7"); }, 45, 1, 1,
       "BARRIER_BOTTOM_LAYER", "not a layer from 1 to NLAYERS = 6"},
      {"a withdrawal from a boundary segment", one_of_each, [](ControlFile& c) { c.set(47, 1, 1, "5"); }, 47, 1, 1,
       "IWD", "not a segment of any branch"},
      {"a tributary into segment 0", one_of_each, [](ControlFile& c) { c.set(53, 1, 1, "0"); }, 53, 1, 1, "ITR",
       "not a segment of any branch"},
  });
}

TEST(ValidateInput, OutputSchedulesAndSegments) {
  ScratchDir dir;
  const CaseShape m;
  std::vector<std::string> eleven;
  for (int j = 0; j < 11; ++j) eleven.push_back(std::to_string(60 + j) + ".0");
  run_cases({
      {"more snapshot dates than NDATESMAX, their lines read", m,
       [&](ControlFile& c) {
         // The two lists are lengthened to match the count of 11, so the cards after them stay in
         // place and the refusal falls on the count itself.
         c.set(58, 1, 2, "11").lines(59, list_lines("SNP DATE", eleven)).lines(60, list_lines("SNP FREQ", eleven));
       },
       58, 1, 2, "SNAPSHOT_OUTPUT_DATE_COUNT", "more dates than the date lists hold (NDATESMAX = 10)"},
      {"more snapshot segments than NSEGMENTS", m,
       [](ControlFile& c) {
         c.set(58, 1, 3, "6").lines(61, list_lines("SNP SEG", {"2", "3", "4", "2", "3", "4"}));
       },
       58, 1, 3, "SNAPSHOT_OUTPUT_SEGMENT_COUNT", "more segments than the segment lists hold (NSEGMENTS = 5)"},
      {"a snapshot segment 0", m,
       [](ControlFile& c) { c.set(58, 1, 3, "2").lines(61, list_lines("SNP SEG", {"3", "0"})); }, 61, 1, 2,
       "SNAPSHOT_OUTPUT_SEGMENTS", "not a segment from 1 to NSEGMENTS = 5"},
      {"a spreadsheet segment beyond the grid", m,
       [](ControlFile& c) { c.set(69, 1, 3, "1").lines(72, list_lines("SPR SEG", {"6"})); }, 72, 1, 1,
       "SPREADSHEET_OUTPUT_SEGMENTS", "not a segment from 1 to NSEGMENTS = 5"},
      {"a profile output that is on without dates", m, [](ControlFile& c) { c.set(65, 1, 1, "      ON"); }, 65, 1, 2,
       "PROFILE_OUTPUT_DATE_COUNT", "a profile output that is on needs at least one date"},
      {"a profile interval of 0", m,
       [](ControlFile& c) {
         c.set(65, 1, 1, "      ON").set(65, 1, 2, "2");
         // The first interval of 0.5 is accepted, so the message must point at field 2, the
         // interval of the second date.
         c.lines(66, list_lines("PRF DATE", {"60.0", "60.5"})).lines(67, list_lines("PRF FREQ", {"0.5", "0.0"}));
       },
       67, 1, 2, "PROFILE_OUTPUT_FREQUENCY", "the interval of a profile output that is on must be above 0 days"},
      {"a snapshot interval of 0 passes (an output at every step)", m,
       [](ControlFile& c) {
         // The interval of 0.0 that is refused for a profile output passes for a snapshot output.
         c.set(58, 1, 1, "      ON").set(58, 1, 2, "1");
         c.lines(59, list_lines("SNP DATE", {"60.0"})).lines(60, list_lines("SNP FREQ", {"0.0"}));
       },
       0, 0, 0, "", ""},
      {"more time-series dates than NDATESMAX", m,
       [&](ControlFile& c) {
         c.set(82, 1, 2, "11").lines(83, list_lines("TSR DATE", eleven)).lines(84, list_lines("TSR FREQ", eleven));
       },
       82, 1, 2, "TIME_SERIES_OUTPUT_DATE_COUNT", "more dates than the date lists hold (NDATESMAX = 10)"},
      {"a time-series cell beyond the grid", m,
       [](ControlFile& c) {
         c.line(82, 1, data_line("TSR PLOT", {"      ON", "0", "2"}));
         c.lines(85, list_lines("TSR SEG", {"3", "9"})).lines(86, list_lines("TSR LAYE", {"1.0", "2.0"}));
       },
       85, 1, 2, "TIME_SERIES_SEGMENTS", "not a segment from 1 to NSEGMENTS = 5"},
      {"a time-series layer below the last layer", m,
       [](ControlFile& c) {
         c.line(82, 1, data_line("TSR PLOT", {"      ON", "0", "2"}));
         // The whole part counts: -6.9 names layer 6, the last, and passes; -7 names layer 7 and
         // is refused.
         c.lines(85, list_lines("TSR SEG", {"3", "4"})).lines(86, list_lines("TSR LAYE", {"-6.9", "-7"}));
       },
       86, 1, 2, "TIME_SERIES_OUTPUT_DEPTH",
       "a negative depth names a layer: its whole part must be a layer from 1 to NLAYERS = 6"},
      {"a time-series depth between -1 and 0", m,
       [](ControlFile& c) {
         c.line(82, 1, data_line("TSR PLOT", {"      ON", "0", "1"}));
         // The whole part of -0.5 is 0, and there is no layer 0.
         c.lines(85, list_lines("TSR SEG", {"3"})).lines(86, list_lines("TSR LAYE", {"-0.5"}));
       },
       86, 1, 1, "TIME_SERIES_OUTPUT_DEPTH",
       "a negative depth names a layer: its whole part must be a layer from 1 to NLAYERS = 6"},
      {"time-series cells of an output that is off are not looked at", m,
       [](ControlFile& c) {
         c.line(82, 1, data_line("TSR PLOT", {"     OFF", "0", "1"}));
         // Both values break the rules of an output that is ON; the switch alone makes this case
         // read.
         c.lines(85, list_lines("TSR SEG", {"0"})).lines(86, list_lines("TSR LAYE", {"-0.5"}));
       },
       0, 0, 0, "", ""},
      {"a withdrawal-output segment 0", m,
       [](ControlFile& c) {
         c.line(87, 1, data_line("WITH OUT", {"      ON", "0", "1"}));
         c.lines(90, list_lines("WITH SEG", {"0"}));
       },
       90, 1, 1, "WITHDRAWAL_OUTPUT_SEGMENTS", "not a segment from 1 to NSEGMENTS = 5"},
      {"a withdrawal-output segment outside every waterbody", m,
       [](ControlFile& c) {
         c.line(87, 1, data_line("WITH OUT", {"      ON", "0", "2"}));
         // Segment 5 is on the grid, so it passes the range from 1 to NSEGMENTS, but it is the
         // boundary segment after the branch's last segment 4 and belongs to no waterbody's range.
         c.lines(90, list_lines("WITH SEG", {"4", "5"}));
       },
       90, 1, 2, "WITHDRAWAL_OUTPUT_SEGMENTS", "not a segment of any waterbody's segment range"},
      {"a withdrawal-output segment listed twice", m,
       [](ControlFile& c) {
         c.line(87, 1, data_line("WITH OUT", {"      ON", "0", "3"}));
         // The third entry repeats the first, and the refusal names the later of the two.
         c.lines(90, list_lines("WITH SEG", {"3", "4", "3"}));
       },
       90, 1, 3, "WITHDRAWAL_OUTPUT_SEGMENTS", "listed twice: both entries would write the same files"},
      {"more withdrawal-output segments than NDATESMAX", m,
       [](ControlFile& c) {
         // NDATESMAX also bounds the number of withdrawal-output segments. Lowered to 1, it makes
         // two valid and different segments one too many.
         c.set(4, 1, 1, "1");
         c.line(87, 1, data_line("WITH OUT", {"      ON", "0", "2"}));
         c.lines(90, list_lines("WITH SEG", {"2", "3"}));
       },
       87, 1, 3, "WITHDRAWAL_OUTPUT_SEGMENT_COUNT",
       "more withdrawal-output segments than the date lists hold (NDATESMAX = 1)"},
      {"withdrawal-output segments of an output that is off are not looked at", m,
       [](ControlFile& c) {
         c.line(87, 1, data_line("WITH OUT", {"     OFF", "0", "2"}));
         c.lines(90, list_lines("WITH SEG", {"5", "5"}));
       },
       0, 0, 0, "", ""},
      {"more restart dates than NDATESMAX", m,
       [&](ControlFile& c) {
         c.set(91, 1, 2, "11").lines(92, list_lines("RSO DATE", eleven)).lines(93, list_lines("RSO FREQ", eleven));
       },
       91, 1, 2, "RESTART_OUTPUT_DATE_COUNT", "more dates than the date lists hold (NDATESMAX = 10)"},
  });
}

// The second waterbody's values are named on the second waterbody's line, and
// a value on a later list of a per-waterbody card on that list's own line.
TEST(ValidateInput, RefusalsNameTheLineOfTheirItemAndList) {
  ScratchDir dir;
  CaseShape s;
  // Two branches make NSEGMENTS 10, so the second branch may end at 9 at the latest.
  s.waterbodies = 2;
  s.branches = 2;
  run_cases({
      {"the second waterbody's eddy viscosity", s, [](ControlFile& c) { c.set(21, 2, 3, "-1.0"); }, 21, 2, 3,
       "MAXIMUM_VERTICAL_EDDY_VISCOSITY", "the maximum vertical eddy viscosity must be above 0 m^2/s"},
      {"the second branch's end", s, [](ControlFile& c) { c.set(11, 2, 2, "10"); }, 11, 2, 2, "BRANCH_DOWN_SEGMENT",
       "the branch runs past segment 9, the last that leaves room for its downstream boundary segment (NSEGMENTS = "
       "10)"},
      {"the second waterbody's profile interval", s,
       [](ControlFile& c) {
         c.line(65, 1, data_line("PRF PLOT", {"     OFF", "12", "0"}));
         c.line(65, 2, data_line("PRF PLOT", {"      ON", "1", "0"}));
         std::vector<std::string> twelve(12, "1.0");
         auto dates = list_lines("PRF DATE", twelve), freqs = list_lines("PRF FREQ", twelve);
         dates.push_back(data_line("PRF DATE", {"60.0"}));
         freqs.push_back(data_line("PRF FREQ", {"-1.0"}));
         c.lines(66, dates).lines(67, freqs);
         // Raises NDATESMAX from 10 so that twelve dates fit the date lists and the interval is
         // the value refused.
         c.set(4, 1, 1, "12");
       },
       67, 3, 1, "PROFILE_OUTPUT_FREQUENCY", "the interval of a profile output that is on must be above 0 days"},
  });
}

}  // namespace
}  // namespace tv

namespace tv {
namespace {

// Dimensions whose arrays cannot fit are refused on the largest dimension's
// field before any model array is allocated.
TEST(ValidateInput, DimensionsBeyondTheMemoryAreRefusedBeforeAllocation) {
  ScratchDir dir;
  {
    CaseShape s;
    // The largest count of this shape, so the message names NLAYERS, field 4 of card 1, columns
    // 33-40.
    s.layers = 2000;
    ControlFile c(s);
    // A limit of 1024 * 1024 bytes, the 1 MB of the expected message, set before the read so the
    // outcome does not depend on the machine.
    MODEL_MEMORY_LIMIT_BYTES = 1048576.0;
    write_case(c);
    // The case is released further down and not at once, because MODEL_ARRAY_BYTES() and
    // array_bytes_allocated() must still see the state this read left behind.
    const std::string m = read_current_case();
    // The expected size is twice the array bytes in units of 1048576 bytes, and adding 0.5 before
    // the cast rounds to the nearest whole number: 6.6 becomes 7.1 and then 7.
    const auto need = static_cast<int64_t>(2.0 * MODEL_ARRAY_BYTES() / 1048576.0 + 0.5);
    EXPECT_LT(array_bytes_allocated(), 4096);  // the title lines only
    release_case();
    // Puts the global back to 0.0, with which the blocks below are held to the machine's own
    // memory; left at 1 MB it could refuse later reads as well.
    MODEL_MEMORY_LIMIT_BYTES = 0.0;
    EXPECT_EQ(m, "Input error in tv_con.npt, line 16, columns 33-40, NLAYERS: the model arrays of these dimensions "
                 "need " + std::to_string(need) + " MB, more than the 1 MB of memory there is \"    2000\"");
  }
  {
    // Against the machine's own memory.
    ControlFile c;
    c.line(1, 1, data_line("GRID", {"1", "1", "99999999", "99999", "1"}));
    const std::string m = read_error(c);
    // The memory there is differs between machines, so the start and the end of the message are
    // checked and the figures between them are left open.
    EXPECT_TRUE(m.starts_with(
        "Input error in tv_con.npt, line 16, columns 25-32, NSEGMENTS: the model arrays of these dimensions need "))
        << m;
    EXPECT_NE(m.find("MB of memory there is \"99999999\""), std::string::npos) << m;
  }
  {
    // Dimensions whose arrays need more bytes than any integer holds.
    ControlFile c;
    // Segments and layers tie at 99999999, and the message names NSEGMENTS, the one that comes
    // first on the card.
    c.line(1, 1, data_line("GRID", {"99999", "99999", "99999999", "99999999", "1"}));
    const std::string m = read_error(c);
    EXPECT_TRUE(m.starts_with("Input error in tv_con.npt, line 16, columns 25-32, NSEGMENTS: the model arrays of "
                              "these dimensions need "))
        << m;
    const std::size_t digits = m.find(" MB, more than");
    // Must be an ASSERT: the subtraction below needs a real position, not npos.
    ASSERT_NE(digits, std::string::npos) << m;
    // The number runs from just after the five characters of "need " to the start of " MB", so the
    // difference is its digit count. The largest signed 64-bit value, 9223372036854775807, has 19
    // digits; 20 or more show that the size is not cut down to such an integer.
    EXPECT_GT(digits - m.find("need ") - 5, 19u) << m;  // beyond the 19 digits of a 64-bit integer
  }
  {
    // A group count alone: the CBOD lists of the layout wait for the check too.
    ControlFile c;
    std::string groups = c.card(3).lines[0];
    // Offset 40 is column 41, so these eight characters are field 5, which starts at 9 + 8 * 4 =
    // 41; the rest of the line keeps its defaults.
    groups.replace(40, 8, "99999999");
    c.line(3, 1, groups);
    const std::string m = read_error(c);
    EXPECT_TRUE(m.starts_with("Input error in tv_con.npt, line 22, columns 41-48, NCBODGROUPS: the model arrays of "
                              "these dimensions need "))
        << m;
  }
}

}  // namespace
}  // namespace tv

namespace tv {
namespace {

// Covers values that matter when a part of the kinetics is switched on. Several refusals are
// paired with a case where the same value passes because its switch is off, so a check that
// ignored the switch would fail here just as a missing one would.
TEST(ValidateInput, ConstituentCards) {
  ScratchDir dir;
  const CaseShape m;
  const CaseShape macrophytes = with([](CaseShape& s) { s.macrophytes = 2; });
  const CaseShape epiphyton = with([](CaseShape& s) { s.epiphyton = 1; });
  // State variables 15 and 16: the two zooplankton groups.
  const CaseShape zooplankton = with([](CaseShape& s) { s.zooplankton = 2; });
  run_cases({
      {"a kinetics interval of 0", m, [](ControlFile& c) { c.set(94, 1, 3, "0"); }, 94, 1, 3, "KINETICS_INTERVAL",
       "the kinetics interval must be 1 step or more"},
      {"a negative kinetics interval", m, [](ControlFile& c) { c.set(94, 1, 3, "-2"); }, 94, 1, 3,
       "KINETICS_INTERVAL", "the kinetics interval must be 1 step or more"},
      {"a frontal divisor of 0 with macrophytes computed", macrophytes,
       [](ControlFile& c) {
         c.set(94, 1, 1, "      ON").line(125, 2, data_line("MACROPHY", {"      ON"})).set(131, 1, 3, "0.0");
       },
       131, 1, 3, "MACROPHYTE_FRONTAL_DIVISOR",
       "the frontal-area divisor of a macrophyte group must not be 0 when macrophytes are computed"},
      {"a frontal divisor of 0 without macrophytes passes", macrophytes,
       [](ControlFile& c) { c.set(94, 1, 1, "      ON").set(131, 1, 3, "0.0"); }, 0, 0, 0, "", ""},
      {"a density of 0 of the second group, with macrophytes computed", macrophytes,
       [](ControlFile& c) {
         c.set(94, 1, 1, "      ON").line(125, 2, data_line("MACROPHY", {"      ON"})).set(131, 2, 2, "0.0");
       },
       131, 2, 2, "MACROPHYTE_DENSITY",
       "the plant density of a macrophyte group must not be 0 when macrophytes are computed"},
      {"a density of 0 without macrophytes passes", macrophytes,
       [](ControlFile& c) { c.set(94, 1, 1, "      ON").set(131, 1, 2, "0.0"); }, 0, 0, 0, "", ""},
      {"a macrophyte light saturation of 0 with the group computed", macrophytes,
       [](ControlFile& c) {
         c.set(94, 1, 1, "      ON").line(125, 2, data_line("MACROPHY", {"      ON"})).set(128, 2, 4, "0.0");
       },
       128, 2, 4, "MACROPHYTE_LIGHT_SATURATION", "the light saturation of a macrophyte group that is computed must not be 0"},
      {"an epiphyton light saturation of 0 with the group computed", epiphyton,
       [](ControlFile& c) {
         c.set(94, 1, 1, "      ON").line(113, 1, data_line("EPIPHYTE", {"      ON"})).set(117, 1, 1, "0.0");
       },
       117, 1, 1, "EPIPHYTON_LIGHT_SATURATION", "the light saturation of an epiphyton group that is computed must not be 0"},
      {"an epiphyton biomass half-saturation of 0 with the group computed", epiphyton,
       [](ControlFile& c) {
         c.set(94, 1, 1, "      ON").line(113, 1, data_line("EPIPHYTE", {"      ON"})).set(117, 1, 2, "0.0");
       },
       117, 1, 2, "EPIPHYTON_BIOMASS_HALF_SATURATION",
       "the biomass half-saturation of an epiphyton group that is computed must not be 0"},
      {"a negative rate of a zooplankton group that is off passes", zooplankton,
       [](ControlFile& c) { c.set(94, 1, 1, "      ON").set(95, 15, 1, "      ON").set(120, 2, 1, "-1.0"); }, 0, 0, 0,
       "", ""},
      {"a negative threshold of the second zooplankton group, the one that is on", zooplankton,
       [](ControlFile& c) { c.set(94, 1, 1, "      ON").set(95, 16, 1, "      ON").set(120, 2, 6, "-0.1"); }, 120, 2,
       6, "ZOOPLANKTON_THRESHOLD", "a concentration must not be below 0 g/m^3"},
      {"epiphyton saturations of 0 with the group switched off pass", epiphyton,
       [](ControlFile& c) { c.set(94, 1, 1, "      ON").set(117, 1, 1, "0.0").set(117, 1, 2, "0.0"); }, 0, 0, 0, "",
       ""},
  });
}

// Values of the bathymetry file are named on their own line of that file.
TEST(ValidateInput, BathymetryValues) {
  ScratchDir dir;
  const ControlFile c;  // segments 1-5 in blocks of one line, six layers
  const std::string good = bathymetry_text(c.shape(), 1);
  // Returns a copy of the good text with line n, counted from 1, replaced. The newline stays, so
  // the lines after it keep their numbers. n must not go past the last line: find would return
  // npos, and npos + 1 wraps to 0, the start of the text.
  auto with_line = [&](int n, const std::string& text) {
    std::string t = good;
    std::size_t p = 0;
    for (int k = 1; k < n; ++k) p = t.find('\n', p) + 1;
    return t.replace(p, t.find('\n', p) - p, text);
  };
  struct BathymetryCase {
    const char* what;
    std::string bathymetry;
    std::string message;
  };
  // This file's fields have no label before them, so field n ends at column 8 * n: the third
  // length is in columns 17-24, the fourth thickness in 25-32. Segment 3 lies in the branch and
  // must have a length; 1 and 5 are boundary segments and may have 0. In the same way a thickness
  // of 0 passes for layer 6, the one below the grid floor.
  const BathymetryCase cases[] = {
      {"a branch segment of length 0", with_line(4, "  1000.0  1000.0     0.0  1000.0  1000.0"),
       "Input error in bth1.npt, line 4, columns 17-24, SEGMENT_LENGTH: a segment of a branch must be longer than "
       "0 m \"     0.0\""},
      {"a boundary segment of length 0 passes", with_line(4, "     0.0  1000.0  1000.0  1000.0     0.0"), ""},
      {"a layer of negative thickness", with_line(16, "     1.0     1.0     1.0    -1.0     1.0     1.0"),
       "Input error in bth1.npt, line 16, columns 25-32, LAYER_HEIGHT: a layer must be thicker than 0 m \"    -1.0\""},
      {"the layer below the grid floor of thickness 0 passes",
       with_line(16, "     1.0     1.0     1.0     1.0     1.0     0.0"), ""},
  };
  for (const BathymetryCase& k : cases) {
    // The bathymetry is written after the case, so the altered text is what the reader finds under
    // that name.
    write_case(c);
    write_file("bth1.npt", k.bathymetry);
    EXPECT_EQ(read_current_case(), k.message) << k.what;
    release_case();
  }
}

}  // namespace
}  // namespace tv
