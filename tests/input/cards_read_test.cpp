// Cards 5-93 of the control file read into the model state: a minimal case, a
// richer one held against a table of expected values, and the field rules
// (blank and short lines, option words as written, implied decimals, the
// 88-column gate line, empty lists, lists over several lines).
#include <gtest/gtest.h>

#include <functional>
#include <sstream>
#include <variant>

#include "common/control_scalars.h"
#include "common/dimensions.h"
#include "common/model_arrays.h"
#include "common/run_state.h"
#include "input/reader_state.h"
#include "support/read_case.h"

namespace tv {
namespace {

using namespace tv::testing;

using Value = std::variant<int64_t, double, std::string>;

// Turns a value into text that carries its kind, so an integer and a real of equal size do not
// compare equal: I(2) gives "integer 2" and R(2.0) gives "real 2". Seventeen significant digits
// tell any two different doubles apart, at the price of long failure messages: 0.1 shows as
// 0.10000000000000001. Words are quoted so that their leading and trailing blanks can be seen.
std::string show(const Value& v) {
  std::ostringstream s;
  s.precision(17);
  if (auto* i = std::get_if<int64_t>(&v)) s << "integer " << *i;
  if (auto* d = std::get_if<double>(&v)) s << "real " << *d;
  if (auto* t = std::get_if<std::string>(&v)) s << "\"" << *t << "\"";
  return s.str();
}

// These helpers fix which alternative of the variant a row holds. Both sides of a row must use the
// same one, because show() puts the kind in front: I(3) against R(3.0) fails although the numbers
// agree.
Value I(int64_t v) { return v; }
Value R(double v) { return v; }
// A quoted literal ends up here: N cannot be deduced from it, so the template below is no
// candidate. State words of any length take the template instead.
Value W(const std::string& v) { return v; }
template <std::size_t N>
Value W(const Text<N>& t) {
  // The comparison is made on the word with its padding, so a wanted word has to be written with
  // its blanks, as in "     OFF"; plain "OFF" would not match.
  return t.str();
}

// One row of a table of expected values. The row holds a function and not a value, so the model
// state is looked at when the row is checked and not when the table is built.
struct Expectation {
  const char* what;
  // Has to run between the reading and release_case(), because the lambdas capture nothing and
  // look at the model arrays directly.
  std::function<Value()> got;
  Value want;
};

// Compares as text through show(), which checks kind and value in one step. EXPECT and not ASSERT,
// so one run reports each wrong row, and the row's own label says which field it was.
void check(const std::vector<Expectation>& table) {
  for (const Expectation& e : table) EXPECT_EQ(show(e.got()), show(e.want)) << e.what;
}

// Reads the unchanged control file, which the other tests take as their starting point: when this
// one fails, look here first. It checks values from the first cards, the place of each card's
// first line and the size given to lists whose count is 0.
TEST(ReadCards, MinimalCaseReadsToItsEnd) {
  ScratchDir dir;
  ControlFile c;  // one waterbody, one branch of segments 2-4, every structure and group count 0
  // An empty string means that the file was read without an input error. ASSERT ends the test
  // otherwise, since the lines below would look at state that was not filled.
  ASSERT_EQ(read_case(c), "");
  EXPECT_EQ(START_DAY, 60.0);
  EXPECT_EQ(END_DAY, 61.0);
  EXPECT_EQ(YEAR, 2024);
  EXPECT_EQ(DLT_DATE_COUNT, 1);
  EXPECT_EQ(DLT_MAXIMUM(1), 3600.0);
  EXPECT_EQ(BRANCH_UP_SEGMENT(1), 2);
  EXPECT_EQ(BRANCH_DOWN_SEGMENT(1), 4);
  EXPECT_EQ(CLOSURE_KIND(1).str(), "     TKE");
  // The log-law constant on the branch's segments only, not on its boundary segments.
  EXPECT_EQ(LOG_LAW_CONSTANT(1), 0.0);
  // The branch covers segments 2-4, so 3 lies inside it while 1 and 5 are the boundary segments on
  // either side. Testing both sides catches a fill that runs one segment too far at either end.
  EXPECT_EQ(LOG_LAW_CONSTANT(3), 9.535);
  EXPECT_EQ(LOG_LAW_CONSTANT(5), 0.0);
  EXPECT_EQ(RESTART_IN_WORD.str(), "     OFF");
  // Every card up to the end of the output-control cards has been met on its line.
  for (int card = 0; card <= 93; ++card) EXPECT_EQ(CARD_FIRST_LINE[card], c.line_number(card)) << "card " << card;
  // A count of 0 still gives one time-series entry, left unset.
  EXPECT_EQ(TIME_SERIES_SEGMENTS.extent(1), 1);
  EXPECT_EQ(WITHDRAWAL_OUTPUT_SEGMENTS.extent(1), 1);
  // Comes after the last expectation, because the expectations above read the arrays themselves
  // and not copies of them.
  release_case();
}

// Two waterbodies, three branches, one structure of each kind, one group of
// each kind; a distinct value in a sample of fields of every card 5-93.
ControlFile rich_case() {
  // The shape goes first because the control file is laid out from it when it is constructed. The
  // calls after that only replace text: set() changes one field, line() one whole data line and
  // lines() all data lines of a card. What is not replaced keeps the default text, and some rows
  // of the table check such untouched fields.
  CaseShape s;
  s.waterbodies = 2;
  s.branches = 3;
  // Each branch takes its own segments plus a boundary segment at either end: 4 + 2 = 6, so three
  // branches need 3 * 6 = 18, and the first segments are 2, 8 and 14. The segment numbers on the
  // cards below depend on this.
  s.segments_per_branch = 4;  // branches 2-5, 8-11, 14-17; NSEGMENTS 18
  s.layers = 8;
  s.tributaries = s.structmax = s.barrier_ranges = s.withdrawals = 1;
  s.gates = s.spillways = s.pipes = s.pumps = 1;
  s.generic = s.suspended_solids = s.algae = s.epiphyton = s.cbod = s.macrophytes = s.zooplankton = 1;
  ControlFile c(s);
  c.line(5, 1, data_line("TIME CON", {"100.25", "130.5", "2023"}));
  // The "x" is no number, so the case could not be read without an error if the reader tried to
  // convert that field.
  c.line(6, 1, data_line("DLT CON", {"2", "0.5", "99", "x"}));  // fields 3-9 are not read
  // Cards 7-9 have to hold as many entries as card 6 announces, here 2. The "900" on card 8 has no
  // decimal point on purpose and must still read as 900.0.
  c.lines(7, {data_line("DLT DATE", {"100.25", "110.0"})});
  c.lines(8, {data_line("DLT MAX", {"1800.0", "900"})});
  c.lines(9, {data_line("DLT FRN", {"0.8", "0.95"})});
  // The arguments of set() are the card, the line or entry on it, the field counted after the
  // label, and the text. This changes field 1 for waterbody 2 only; the table also checks that
  // waterbody 1 still has its other switch ON.
  c.set(10, 2, 1, "     OFF");
  // Replaces branch 2's line as a whole, so the segments 8 and 11 must repeat what the shape gives
  // that branch. The -1 shows that a negative number keeps its sign.
  c.line(11, 2, data_line("BRANCH G", {"8", "11", "5", "-1", "1", "2", "3", "   0.002"}));
  c.set(11, 3, 8, "       5");  // three implied decimals
  // Fields 4 and 5 give waterbody 2 branch 3 alone, which leaves branches 1-2 to waterbody 1. The
  // log-law rows of the table rest on this split: segment 15 lies in branch 3 and gets 8.0 from
  // waterbody 2's card 21, segment 9 lies in branch 2 and gets waterbody 1's 9.535.
  c.line(12, 2, data_line("LOCATION", {"46.5", "-121.25", "95.0", "3", "3", "3"}));
  c.set(13, 1, 1, "-1.0").set(13, 2, 3, "    SALT").set(13, 2, 4, "    TRAP");
  c.set(14, 2, 6, "      ON");
  c.set(15, 1, 4, "     OFF");
  c.set(16, 3, 3, "      ON");
  c.set(17, 2, 7, "0.5").set(17, 2, 9, "7.0");
  c.set(18, 1, 3, "0.3").set(18, 1, 8, "2.5");
  c.set(19, 2, 1, "  UPWIND").set(19, 2, 2, "0.6");
  // The pair shows that 0.001 is a replacement for heights that are not above 0 and not a lower
  // limit: 0.0 becomes 0.001, while 0.0005 stays although it is smaller.
  c.set(20, 1, 8, "0.0").set(20, 2, 8, "0.0005").set(20, 2, 3, "0.45");
  c.line(21, 2, data_line("EDDY VIS", {"    TKE1", "     EXP", "0.5", "2", "8.0", "0.25", "1.0", "0.1", "     IMP"}));
  c.set(22, 1, 1, "1");
  c.line(23, 1, data_line("STR INT", {"      ON"}));
  c.line(24, 1, data_line("STR TOP", {"3"}));
  c.line(25, 1, data_line("STR BOT", {"6"}));
  c.line(26, 1, data_line("STR SINK", {"   POINT"}));
  c.line(27, 1, data_line("STR ELEV", {"101.5"}));
  c.line(28, 1, data_line("STR WIDT", {"12.0"}));
  c.line(29, 1, data_line("PIPES", {"4", "9", "100.5", "99.5", "1.2", "60.0", "0.013", "0.4", "    DOWN"}));
  c.line(30, 1, data_line("UP PIPE", {" SPECIFY", "102.0", "98.0", "3", "6"}));
  c.line(31, 1, data_line("DN PIPE", {" DENSITY", "101.0", "97.5", "2", "7"}));
  c.line(32, 1, data_line("SPILLWAY", {"5", "0", "104.2", "12.0", "1.5", "8.0", "1.25", " LATERAL"}));
  c.set(33, 1, 2, "103.0");
  c.set(34, 1, 5, "4");
  c.line(35, 1, data_line("SPILL GA", {"      ON", "2", "0.1", "0.2", "0.3"}));
  // The only card here with ten fields. The label takes columns 1-8 and nine fields of eight
  // columns end at column 80, so the tenth, the position word, stands in columns 81-88.
  c.line(36, 1, data_line("GATES", {"10", "15", "103.5", "4.0", "1.5", "1.1", "3.0", "1.4", "0.9", "    DOWN"}));
  c.line(37, 1, data_line("GATE WEI", {"2.0", "1.5", "1.9", "1.4", "     ZGT"}));
  c.set(38, 1, 4, "2");
  c.set(39, 1, 1, " SPECIFY");
  c.set(40, 1, 2, "2");
  c.line(41, 1, data_line("PUMPS 1", {"16", "3", "96.0", "100.5", "125.0", "104.0", "103.0", "2.5", "    DOWN"}));
  c.line(42, 1, data_line("PUMPS 2", {" SPECIFY", "104.0", "100.0", "2", "7"}));
  c.lines(43, {data_line("WEIR SEG", {"9"})});
  c.lines(44, {data_line("WEIR TOP", {"3"})});
  c.lines(45, {data_line("WEIR BOT", {"5"})});
  c.lines(46, {data_line("WD INT", {"      ON"})});
  c.lines(47, {data_line("WD SEG", {"11"})});
  c.lines(48, {data_line("WD ELEV", {"98.5"})});
  c.lines(49, {data_line("WD TOP", {"4"})});
  c.lines(50, {data_line("WD BOT", {"7"})});
  c.lines(51, {data_line("TRIB PLA", {" SPECIFY"})});
  c.lines(52, {data_line("TRIB INT", {"      ON"})});
  c.lines(53, {data_line("TRIB SEG", {"15"})});
  c.lines(54, {data_line("TRIB TOP", {"104.0"})});
  c.lines(55, {data_line("TRIB BOT", {"99.0"})});
  // Only branch 2 is switched on, and the table checks branch 3 as well, so a value spread to the
  // neighbouring branch would show.
  c.set(56, 2, 1, "      ON");
  c.set(57, 3, 2, "      ON");  // variable 3, waterbody 2
  // Two dates and three segments for waterbody 1, matched by the lists on cards 59-61. The cards
  // that follow hold one list for each waterbody, and waterbody 2's empty list is written as a
  // line with only its label, because an empty list still takes a line.
  c.line(58, 1, data_line("SNP PRIN", {"      ON", "2", "3"}));
  c.lines(59, {data_line("SNP DATE", {"100.5", "110.5"}), data_line("SNP DATE", {})});
  c.lines(60, {data_line("SNP FREQ", {"1.0", "0.5"}), data_line("SNP FREQ", {})});
  c.lines(61, {data_line("SNP SEG", {"2", "4", "9"}), data_line("SNP SEG", {})});
  // From here on the output kinds do not all use the same waterbody: this one leaves waterbody 1
  // empty and fills waterbody 2. A reader that mixed up the two lists, or the order of the array
  // indices, would miss the value looked for at (1, 2).
  c.line(62, 2, data_line("SCR PRIN", {"      ON", "1"}));
  c.lines(63, {data_line("SCR DATE", {}), data_line("SCR DATE", {"101.0"})});
  c.lines(64, {data_line("SCR FREQ", {}), data_line("SCR FREQ", {"0.25"})});
  c.line(65, 1, data_line("PRF PLOT", {"      ON", "1", "2"}));
  c.lines(66, {data_line("PRF DATE", {"100.25"}), data_line("PRF DATE", {})});
  c.lines(67, {data_line("PRF FREQ", {"5.0"}), data_line("PRF FREQ", {})});
  c.lines(68, {data_line("PRF SEG", {"3", "5"}), data_line("PRF SEG", {})});
  c.line(69, 2, data_line("SPR PLOT", {"      ON", "1", "1"}));
  c.lines(70, {data_line("SPR DATE", {}), data_line("SPR DATE", {"102.0"})});
  c.lines(71, {data_line("SPR FREQ", {}), data_line("SPR FREQ", {"2.0"})});
  c.lines(72, {data_line("SPR SEG", {}), data_line("SPR SEG", {"16"})});
  c.line(73, 1, data_line("VPL PLOT", {"      ON", "1"}));
  c.lines(74, {data_line("VPL DATE", {"103.0"}), data_line("VPL DATE", {})});
  c.lines(75, {data_line("VPL FREQ", {"3.0"}), data_line("VPL FREQ", {})});
  c.line(76, 2, data_line("CPL PLOT", {"      ON", "1", "      ON"}));
  c.lines(77, {data_line("CPL DATE", {}), data_line("CPL DATE", {"104.0"})});
  c.lines(78, {data_line("CPL FREQ", {}), data_line("CPL FREQ", {"4.0"})});
  c.line(79, 1, data_line("FLUXES", {"      ON", "1"}));
  c.lines(80, {data_line("FLX DATE", {"105.0"}), data_line("FLX DATE", {})});
  c.lines(81, {data_line("FLX FREQ", {"6.0"}), data_line("FLX FREQ", {})});
  // The two counts differ on purpose, one date and two segments. Cards 83-84 follow the first and
  // cards 85-86 the second, so swapped counts would not go unnoticed.
  c.line(82, 1, data_line("TSR PLOT", {"      ON", "1", "2"}));
  c.lines(83, {data_line("TSR DATE", {"100.5"})});
  c.lines(84, {data_line("TSR FREQ", {"0.125"})});
  c.lines(85, {data_line("TSR SEG", {"3", "15"})});
  // The second depth, "-3", is a real written without a decimal point and must read as -3.0, with
  // no implied decimals.
  c.lines(86, {data_line("TSR LAYE", {"1.5", "-3"})});
  c.line(87, 1, data_line("WITH OUT", {"      ON", "1", "1"}));
  c.lines(88, {data_line("WITH DAT", {"101.5"})});
  c.lines(89, {data_line("WITH FRE", {"1.5"})});
  c.lines(90, {data_line("WITH SEG", {"11"})});
  // The first word belongs to writing restarts and the last to starting from one. They differ
  // here, so that the table can tell the two apart.
  c.line(91, 1, data_line("RESTART", {"      ON", "1", "     OFF"}));
  c.lines(92, {data_line("RSO DATE", {"120.0"})});
  c.lines(93, {data_line("RSO FREQ", {"10.0"})});
  return c;
}

// Reads the case built by rich_case() once and holds the state against one table. The wanted
// values repeat the text given there, so a changed field in rich_case() needs its row changed as
// well.
TEST(ReadCards, RichCaseReadsToItsTableOfValues) {
  ScratchDir dir;
  ASSERT_EQ(read_case(rich_case()), "");
  // In arrays with two indices the place in the list comes first and the waterbody or branch
  // second: SNAPSHOT_OUTPUT_DATES(2, 1) is the second date of waterbody 1. Rows whose field
  // rich_case() does not set, such as FRICTION_TYPE(1), check the default text of the control
  // file.
  const std::vector<Expectation> table{
      {"card 5 START_DAY", [] { return R(START_DAY); }, R(100.25)},
      {"card 5 END_DAY", [] { return R(END_DAY); }, R(130.5)},
      {"card 5 YEAR", [] { return I(YEAR); }, I(2023)},
      {"card 6 DLT_DATE_COUNT", [] { return I(DLT_DATE_COUNT); }, I(2)},
      {"card 6 DLT_MINIMUM", [] { return R(DLT_MINIMUM); }, R(0.5)},
      {"card 7 DLT_DATE(2)", [] { return R(DLT_DATE(2)); }, R(110.0)},
      {"card 8 DLT_MAXIMUM(2), a whole number", [] { return R(DLT_MAXIMUM(2)); }, R(900.0)},
      {"card 9 DLT_FRACTION(1)", [] { return R(DLT_FRACTION(1)); }, R(0.8)},
      {"card 10 VISCOSITY_LIMIT_SWITCH(2)", [] { return W(VISCOSITY_LIMIT_SWITCH(2)); }, W("     OFF")},
      {"card 10 CELERITY_LIMIT_SWITCH(1)", [] { return W(CELERITY_LIMIT_SWITCH(1)); }, W("      ON")},
      {"card 11 BRANCH_UP_SEGMENT(2)", [] { return I(BRANCH_UP_SEGMENT(2)); }, I(8)},
      {"card 11 UPSTREAM_HEAD_SEGMENT(2)", [] { return I(UPSTREAM_HEAD_SEGMENT(2)); }, I(5)},
      {"card 11 DOWNSTREAM_HEAD_SEGMENT(2)", [] { return I(DOWNSTREAM_HEAD_SEGMENT(2)); }, I(-1)},
      {"card 11 BRANCH_CARD_FIELD6(2)", [] { return I(BRANCH_CARD_FIELD6(2)); }, I(2)},
      {"card 11 BRANCH_MIN_LAYERS(2)", [] { return I(BRANCH_MIN_LAYERS(2)); }, I(3)},
      {"card 11 BRANCH_SLOPE(2)", [] { return R(BRANCH_SLOPE(2)); }, R(0.002)},
      {"card 11 BRANCH_SLOPE(3), implied decimals", [] { return R(BRANCH_SLOPE(3)); }, R(0.005)},
      {"card 12 LONGITUDE(2)", [] { return R(LONGITUDE(2)); }, R(-121.25)},
      {"card 12 FIRST_BRANCH(2)", [] { return I(FIRST_BRANCH(2)); }, I(3)},
      {"card 12 LAST_BRANCH(1)", [] { return I(LAST_BRANCH(1)); }, I(2)},
      {"card 12 WATERBODY_BOTTOM_ELEVATION(2)", [] { return R(WATERBODY_BOTTOM_ELEVATION(2)); }, R(95.0)},
      {"card 13 INITIAL_TEMPERATURE(1)", [] { return R(INITIAL_TEMPERATURE(1)); }, R(-1.0)},
      {"card 13 WATER_TYPE(2)", [] { return W(WATER_TYPE(2)); }, W("    SALT")},
      {"card 13 GEOMETRY_OPTION(2)", [] { return W(GEOMETRY_OPTION(2)); }, W("    TRAP")},
      {"card 14 PRECIPITATION_SWITCH(2)", [] { return W(PRECIPITATION_SWITCH(2)); }, W("      ON")},
      {"card 14 VOLUME_BALANCE_SWITCH(1)", [] { return W(VOLUME_BALANCE_SWITCH(1)); }, W("      ON")},
      {"card 15 HEAT_EXCHANGE_SWITCH(1)", [] { return W(HEAT_EXCHANGE_SWITCH(1)); }, W("     OFF")},
      {"card 16 HEAD_INTERPOLATION_SWITCH(3)", [] { return W(HEAD_INTERPOLATION_SWITCH(3)); }, W("      ON")},
      {"card 17 WIND_FUNCTION_B(2)", [] { return R(WIND_FUNCTION_B(2)); }, R(0.5)},
      {"card 17 WIND_HEIGHT(2)", [] { return R(WIND_HEIGHT(2)); }, R(7.0)},
      {"card 17 HEAT_EXCHANGE_METHOD(1)", [] { return W(HEAT_EXCHANGE_METHOD(1)); }, W("    TERM")},
      {"card 18 ICE_ALBEDO(1)", [] { return R(ICE_ALBEDO(1)); }, R(0.3)},
      {"card 18 ICE_MAXIMUM_WATER_TEMPERATURE(1)", [] { return R(ICE_MAXIMUM_WATER_TEMPERATURE(1)); }, R(2.5)},
      {"card 19 TRANSPORT_SCHEME(2)", [] { return W(TRANSPORT_SCHEME(2)); }, W("  UPWIND")},
      {"card 19 VERTICAL_IMPLICIT_WEIGHT(2)", [] { return R(VERTICAL_IMPLICIT_WEIGHT(2)); }, R(0.6)},
      {"card 20 SEDIMENT_HEAT_EXCHANGE_COEFFICIENT(2)", [] { return R(SEDIMENT_HEAT_EXCHANGE_COEFFICIENT(2)); },
       R(0.45)},
      {"card 20 WIND_ROUGHNESS_HEIGHT(1), 0 raised", [] { return R(WIND_ROUGHNESS_HEIGHT(1)); }, R(0.001)},
      {"card 20 WIND_ROUGHNESS_HEIGHT(2), kept", [] { return R(WIND_ROUGHNESS_HEIGHT(2)); }, R(0.0005)},
      {"card 20 FRICTION_TYPE(1)", [] { return W(FRICTION_TYPE(1)); }, W("    MANN")},
      {"card 21 CLOSURE_KIND(2)", [] { return W(CLOSURE_KIND(2)); }, W("    TKE1")},
      {"card 21 VERTICAL_VISCOSITY_SOLUTION(2)", [] { return W(VERTICAL_VISCOSITY_SOLUTION(2)); }, W("     EXP")},
      {"card 21 MAXIMUM_VERTICAL_EDDY_VISCOSITY(2)", [] { return R(MAXIMUM_VERTICAL_EDDY_VISCOSITY(2)); }, R(0.5)},
      {"card 21 TKEBC(2)", [] { return I(TKEBC(2)); }, I(2)},
      {"card 21 TKE_LENGTH_FRACTION(2)", [] { return R(TKE_LENGTH_FRACTION(2)); }, R(0.25)},
      {"card 21 TKE_SIDEWALL_COEFFICIENT(2)", [] { return R(TKE_SIDEWALL_COEFFICIENT(2)); }, R(0.1)},
      {"card 21 TKE_SOLVE_MODE(2)", [] { return W(TKE_SOLVE_MODE(2)); }, W("     IMP")},
      {"card 21 log-law constant, branch 3 of waterbody 2", [] { return R(LOG_LAW_CONSTANT(15)); }, R(8.0)},
      {"card 21 log-law constant, branch 2 of waterbody 1", [] { return R(LOG_LAW_CONSTANT(9)); }, R(9.535)},
      {"card 22 BRANCH_STRUCTURE_COUNT(1)", [] { return I(BRANCH_STRUCTURE_COUNT(1)); }, I(1)},
      {"card 23 STRUCTURE_INTERPOLATION_SWITCH(1,1)", [] { return W(STRUCTURE_INTERPOLATION_SWITCH(1, 1)); },
       W("      ON")},
      {"card 24 STRUCTURE_TOP_LAYER_LIMIT_INPUT(1,1)", [] { return I(STRUCTURE_TOP_LAYER_LIMIT_INPUT(1, 1)); }, I(3)},
      {"card 25 STRUCTURE_BOTTOM_LAYER_LIMIT_INPUT(1,1)", [] { return I(STRUCTURE_BOTTOM_LAYER_LIMIT_INPUT(1, 1)); },
       I(6)},
      {"card 26 STRUCTURE_SINK_TYPE_INPUT(1,1)", [] { return W(STRUCTURE_SINK_TYPE_INPUT(1, 1)); }, W("   POINT")},
      {"card 27 STRUCTURE_ELEVATION_INPUT(1,1)", [] { return R(STRUCTURE_ELEVATION_INPUT(1, 1)); }, R(101.5)},
      {"card 28 STRUCTURE_WIDTH_INPUT(1,1)", [] { return R(STRUCTURE_WIDTH_INPUT(1, 1)); }, R(12.0)},
      {"card 29 PIPE_DOWNSTREAM_SEGMENT(1)", [] { return I(PIPE_DOWNSTREAM_SEGMENT(1)); }, I(9)},
      {"card 29 PIPE_DIAMETER(1)", [] { return R(PIPE_DIAMETER(1)); }, R(1.2)},
      {"card 29 PIPE_MINOR_LOSS(1)", [] { return R(PIPE_MINOR_LOSS(1)); }, R(0.4)},
      {"card 29 PIPE_POSITION(1)", [] { return W(PIPE_POSITION(1)); }, W("    DOWN")},
      {"card 30 PIPE_UPSTREAM_PLACEMENT(1)", [] { return W(PIPE_UPSTREAM_PLACEMENT(1)); }, W(" SPECIFY")},
      {"card 30 PIPE_UPSTREAM_TOP_LAYER(1)", [] { return I(PIPE_UPSTREAM_TOP_LAYER(1)); }, I(3)},
      {"card 31 PIPE_DOWNSTREAM_BOTTOM_ELEVATION(1)", [] { return R(PIPE_DOWNSTREAM_BOTTOM_ELEVATION(1)); }, R(97.5)},
      {"card 31 PIPE_DOWNSTREAM_BOTTOM_LAYER(1)", [] { return I(PIPE_DOWNSTREAM_BOTTOM_LAYER(1)); }, I(7)},
      {"card 32 SPILLWAY_CREST(1)", [] { return R(SPILLWAY_CREST(1)); }, R(104.2)},
      {"card 32 SPILLWAY_SUBMERGED_EXPONENT(1)", [] { return R(SPILLWAY_SUBMERGED_EXPONENT(1)); }, R(1.25)},
      {"card 32 SPILLWAY_POSITION(1)", [] { return W(SPILLWAY_POSITION(1)); }, W(" LATERAL")},
      {"card 33 SPILLWAY_UPSTREAM_TOP_ELEVATION(1)", [] { return R(SPILLWAY_UPSTREAM_TOP_ELEVATION(1)); }, R(103.0)},
      {"card 34 SPILLWAY_DOWNSTREAM_BOTTOM_LAYER(1)", [] { return I(SPILLWAY_DOWNSTREAM_BOTTOM_LAYER(1)); }, I(4)},
      {"card 35 SPILLWAY_GAS_SWITCH(1)", [] { return W(SPILLWAY_GAS_SWITCH(1)); }, W("      ON")},
      {"card 35 SPILLWAY_GAS_EQUATION(1)", [] { return I(SPILLWAY_GAS_EQUATION(1)); }, I(2)},
      {"card 35 SPILLWAY_GAS_COEFF_C(1)", [] { return R(SPILLWAY_GAS_COEFF_C(1)); }, R(0.3)},
      {"card 36 GATE_UPSTREAM_SEGMENT(1)", [] { return I(GATE_UPSTREAM_SEGMENT(1)); }, I(10)},
      {"card 36 GATE_SUBMERGED_OPENING_EXPONENT(1)", [] { return R(GATE_SUBMERGED_OPENING_EXPONENT(1)); }, R(0.9)},
      {"card 36 GATE_POSITION(1), columns 81-88", [] { return W(GATE_POSITION(1)); }, W("    DOWN")},
      {"card 37 GATE_WEIR_SUBMERGED_COEFF(1)", [] { return R(GATE_WEIR_SUBMERGED_COEFF(1)); }, R(1.9)},
      {"card 37 GATE_SERIES_KIND(1)", [] { return W(GATE_SERIES_KIND(1)); }, W("     ZGT")},
      {"card 38 GATE_UPSTREAM_TOP_LAYER(1)", [] { return I(GATE_UPSTREAM_TOP_LAYER(1)); }, I(2)},
      {"card 39 GATE_DOWNSTREAM_PLACEMENT(1)", [] { return W(GATE_DOWNSTREAM_PLACEMENT(1)); }, W(" SPECIFY")},
      {"card 40 GATE_GAS_EQUATION(1)", [] { return I(GATE_GAS_EQUATION(1)); }, I(2)},
      {"card 41 PUMP_UPSTREAM_SEGMENT(1)", [] { return I(PUMP_UPSTREAM_SEGMENT(1)); }, I(16)},
      {"card 41 PUMP_END_DAY(1)", [] { return R(PUMP_END_DAY(1)); }, R(125.0)},
      {"card 41 QPUMP(1)", [] { return R(QPUMP(1)); }, R(2.5)},
      {"card 42 PUMP_DOWNSTREAM_TOP_ELEVATION(1)", [] { return R(PUMP_DOWNSTREAM_TOP_ELEVATION(1)); }, R(104.0)},
      {"card 42 PUMP_BOTTOM_LIMIT(1)", [] { return I(PUMP_BOTTOM_LIMIT(1)); }, I(7)},
      {"card 43 BARRIER_SEGMENT(1)", [] { return I(BARRIER_SEGMENT(1)); }, I(9)},
      {"card 44 BARRIER_TOP_LAYER(1)", [] { return I(BARRIER_TOP_LAYER(1)); }, I(3)},
      {"card 45 BARRIER_BOTTOM_LAYER(1)", [] { return I(BARRIER_BOTTOM_LAYER(1)); }, I(5)},
      {"card 46 WITHDRAWAL_INTERPOLATION_SWITCH(1)", [] { return W(WITHDRAWAL_INTERPOLATION_SWITCH(1)); },
       W("      ON")},
      {"card 47 IWD(1)", [] { return I(IWD(1)); }, I(11)},
      {"card 48 WD_ELEVATION(1)", [] { return R(WD_ELEVATION(1)); }, R(98.5)},
      {"card 49 WD_TOP_LIMIT(1)", [] { return I(WD_TOP_LIMIT(1)); }, I(4)},
      {"card 50 WD_BOTTOM_LIMIT(1)", [] { return I(WD_BOTTOM_LIMIT(1)); }, I(7)},
      {"card 51 TRIBUTARY_PLACEMENT_OPTION(1)", [] { return W(TRIBUTARY_PLACEMENT_OPTION(1)); }, W(" SPECIFY")},
      {"card 52 TRIBUTARY_INTERPOLATION_SWITCH(1)", [] { return W(TRIBUTARY_INTERPOLATION_SWITCH(1)); },
       W("      ON")},
      {"card 53 ITR(1)", [] { return I(ITR(1)); }, I(15)},
      {"card 54 TRIBUTARY_TOP_ELEVATION(1)", [] { return R(TRIBUTARY_TOP_ELEVATION(1)); }, R(104.0)},
      {"card 55 TRIBUTARY_BOTTOM_ELEVATION(1)", [] { return R(TRIBUTARY_BOTTOM_ELEVATION(1)); }, R(99.0)},
      {"card 56 DISTRIBUTED_TRIBUTARY_SWITCH(2)", [] { return W(DISTRIBUTED_TRIBUTARY_SWITCH(2)); }, W("      ON")},
      {"card 56 DISTRIBUTED_TRIBUTARY_SWITCH(3)", [] { return W(DISTRIBUTED_TRIBUTARY_SWITCH(3)); }, W("     OFF")},
      {"card 57 HYDRO_OUTPUT_SWITCH(3,2)", [] { return W(HYDRO_OUTPUT_SWITCH(3, 2)); }, W("      ON")},
      {"card 57 HYDRO_OUTPUT_SWITCH(3,1)", [] { return W(HYDRO_OUTPUT_SWITCH(3, 1)); }, W("     OFF")},
      {"card 58 SNAPSHOT_OUTPUT_SWITCH(1)", [] { return W(SNAPSHOT_OUTPUT_SWITCH(1)); }, W("      ON")},
      {"card 58 SNAPSHOT_OUTPUT_SEGMENT_COUNT(1)", [] { return I(SNAPSHOT_OUTPUT_SEGMENT_COUNT(1)); }, I(3)},
      {"card 59 SNAPSHOT_OUTPUT_DATES(2,1)", [] { return R(SNAPSHOT_OUTPUT_DATES(2, 1)); }, R(110.5)},
      {"card 60 SNAPSHOT_OUTPUT_FREQUENCY(2,1)", [] { return R(SNAPSHOT_OUTPUT_FREQUENCY(2, 1)); }, R(0.5)},
      {"card 61 SNAPSHOT_OUTPUT_SEGMENTS(3,1)", [] { return I(SNAPSHOT_OUTPUT_SEGMENTS(3, 1)); }, I(9)},
      {"card 62 SCREEN_OUTPUT_DATE_COUNT(2)", [] { return I(SCREEN_OUTPUT_DATE_COUNT(2)); }, I(1)},
      {"card 63 SCREEN_OUTPUT_DATES(1,2)", [] { return R(SCREEN_OUTPUT_DATES(1, 2)); }, R(101.0)},
      {"card 64 SCREEN_OUTPUT_FREQUENCY(1,2)", [] { return R(SCREEN_OUTPUT_FREQUENCY(1, 2)); }, R(0.25)},
      {"card 65 PROFILE_OUTPUT_SEGMENT_COUNT(1)", [] { return I(PROFILE_OUTPUT_SEGMENT_COUNT(1)); }, I(2)},
      {"card 66 PROFILE_OUTPUT_DATES(1,1)", [] { return R(PROFILE_OUTPUT_DATES(1, 1)); }, R(100.25)},
      {"card 67 PROFILE_OUTPUT_FREQUENCY(1,1)", [] { return R(PROFILE_OUTPUT_FREQUENCY(1, 1)); }, R(5.0)},
      {"card 68 PROFILE_OUTPUT_SEGMENTS(2,1)", [] { return I(PROFILE_OUTPUT_SEGMENTS(2, 1)); }, I(5)},
      {"card 69 SPREADSHEET_OUTPUT_SWITCH(2)", [] { return W(SPREADSHEET_OUTPUT_SWITCH(2)); }, W("      ON")},
      {"card 70 SPREADSHEET_OUTPUT_DATES(1,2)", [] { return R(SPREADSHEET_OUTPUT_DATES(1, 2)); }, R(102.0)},
      {"card 71 SPREADSHEET_OUTPUT_FREQUENCY(1,2)", [] { return R(SPREADSHEET_OUTPUT_FREQUENCY(1, 2)); }, R(2.0)},
      {"card 72 SPREADSHEET_OUTPUT_SEGMENTS(1,2)", [] { return I(SPREADSHEET_OUTPUT_SEGMENTS(1, 2)); }, I(16)},
      {"card 73 VECTOR_PLOT_OUTPUT_DATE_COUNT(1)", [] { return I(VECTOR_PLOT_OUTPUT_DATE_COUNT(1)); }, I(1)},
      {"card 74 VECTOR_PLOT_OUTPUT_DATES(1,1)", [] { return R(VECTOR_PLOT_OUTPUT_DATES(1, 1)); }, R(103.0)},
      {"card 75 VECTOR_PLOT_OUTPUT_FREQUENCY(1,1)", [] { return R(VECTOR_PLOT_OUTPUT_FREQUENCY(1, 1)); }, R(3.0)},
      {"card 76 CONTOUR_ZONE_FORMAT_SWITCH(2)", [] { return W(CONTOUR_ZONE_FORMAT_SWITCH(2)); }, W("      ON")},
      {"card 77 CONTOUR_OUTPUT_DATES(1,2)", [] { return R(CONTOUR_OUTPUT_DATES(1, 2)); }, R(104.0)},
      {"card 78 CONTOUR_OUTPUT_FREQUENCY(1,2)", [] { return R(CONTOUR_OUTPUT_FREQUENCY(1, 2)); }, R(4.0)},
      {"card 79 FLUX_OUTPUT_SWITCH(1)", [] { return W(FLUX_OUTPUT_SWITCH(1)); }, W("      ON")},
      {"card 80 FLUX_OUTPUT_DATES(1,1)", [] { return R(FLUX_OUTPUT_DATES(1, 1)); }, R(105.0)},
      {"card 81 FLUX_OUTPUT_FREQUENCY(1,1)", [] { return R(FLUX_OUTPUT_FREQUENCY(1, 1)); }, R(6.0)},
      {"card 82 TIME_SERIES_OUTPUT_WORD", [] { return W(TIME_SERIES_OUTPUT_WORD); }, W("      ON")},
      {"card 82 TIME_SERIES_SEGMENT_COUNT", [] { return I(TIME_SERIES_SEGMENT_COUNT); }, I(2)},
      {"card 83 TIME_SERIES_OUTPUT_DATES(1)", [] { return R(TIME_SERIES_OUTPUT_DATES(1)); }, R(100.5)},
      {"card 84 TIME_SERIES_OUTPUT_FREQUENCY(1)", [] { return R(TIME_SERIES_OUTPUT_FREQUENCY(1)); }, R(0.125)},
      {"card 85 TIME_SERIES_SEGMENTS(2)", [] { return I(TIME_SERIES_SEGMENTS(2)); }, I(15)},
      {"card 86 TIME_SERIES_OUTPUT_DEPTH(2)", [] { return R(TIME_SERIES_OUTPUT_DEPTH(2)); }, R(-3.0)},
      {"card 87 WITHDRAWAL_OUTPUT_SEGMENT_COUNT", [] { return I(WITHDRAWAL_OUTPUT_SEGMENT_COUNT); }, I(1)},
      {"card 88 WITHDRAWAL_OUTPUT_DATES(1)", [] { return R(WITHDRAWAL_OUTPUT_DATES(1)); }, R(101.5)},
      {"card 89 WITHDRAWAL_OUTPUT_FREQUENCY(1)", [] { return R(WITHDRAWAL_OUTPUT_FREQUENCY(1)); }, R(1.5)},
      {"card 90 WITHDRAWAL_OUTPUT_SEGMENTS(1)", [] { return I(WITHDRAWAL_OUTPUT_SEGMENTS(1)); }, I(11)},
      {"card 91 RESTART_OUTPUT_WORD", [] { return W(RESTART_OUTPUT_WORD); }, W("      ON")},
      {"card 91 RESTART_IN_WORD", [] { return W(RESTART_IN_WORD); }, W("     OFF")},
      {"card 92 RESTART_OUTPUT_DATES(1)", [] { return R(RESTART_OUTPUT_DATES(1)); }, R(120.0)},
      {"card 93 RESTART_OUTPUT_FREQUENCY(1)", [] { return R(RESTART_OUTPUT_FREQUENCY(1)); }, R(10.0)},
  };
  // Has to come before release_case(), since the rows fetch their values only now.
  check(table);
  release_case();
}

// The field rules, each shown by one change to the minimal case and the value it gives.
TEST(ReadCards, FieldRuleEdgeCases) {
  ScratchDir dir;
  // One rule: the edit made to a fresh control file, the place to look afterwards and the value
  // wanted there. All rows are built before any file is read, so got must be a function here.
  struct Case {
    const char* what;
    std::function<void(ControlFile&)> change;
    std::function<Value()> got;
    Value want;
  };
  // Gate and pipe lines can only be edited in a file that has a gate or a pipe, so those rows
  // start from one of these two shapes instead of the minimal one.
  CaseShape gates;
  gates.gates = 1;
  CaseShape pipes;
  pipes.pipes = 1;
  // The texts show how set() places a field: a shorter text is moved to the right end of its eight
  // columns, so " SPECIF" with seven characters reads back as "  SPECIF", while a text of eight
  // characters stays as written, as "ON      " does. For a slope, "5" gives 0.005 but "      5."
  // gives 5.0, because a written decimal point overrules the implied ones.
  const Case cases[] = {
      {"a blank line of a single-line card gives zeros and blank words",
       [](ControlFile& c) { c.line(5, 1, ""); }, [] { return R(START_DAY + END_DAY + YEAR); }, R(0.0)},
      {"a short line reads as padded with blanks (a missing word)",
       [](ControlFile& c) { c.line(19, 1, "TRANSPOR"); }, [] { return W(TRANSPORT_SCHEME(1)); }, W("        ")},
      {"a short line reads as padded with blanks (a missing number)",
       [](ControlFile& c) { c.line(21, 1, data_line("EDDY VIS", {"     TKE", "     IMP", "1.0"})); },
       [] { return R(INITIAL_LOG_LAW_CONSTANT(1)); }, R(0.0)},
      {"blanks inside a numeric field are ignored", [](ControlFile& c) { c.set(8, 1, 1, " 36 00. "); },
       [] { return R(DLT_MAXIMUM(1)); }, R(3600.0)},
      {"an option word written left-justified is kept as written", [](ControlFile& c) { c.set(14, 1, 1, "ON      "); },
       [] { return W(VOLUME_BALANCE_SWITCH(1)); }, W("ON      ")},
      {"columns 1-8 of a data line are a label and not read", [](ControlFile& c) { c.set(11, 1, 1, "2").line(11, 1, "99999999" + c.card(11).lines[0].substr(8)); },
       [] { return I(BRANCH_UP_SEGMENT(1)); }, I(2)},
      {"a slope without a decimal point has three implied decimals", [](ControlFile& c) { c.set(11, 1, 8, "5"); },
       [] { return R(BRANCH_SLOPE(1)); }, R(0.005)},
      {"a slope with a decimal point is taken as written", [](ControlFile& c) { c.set(11, 1, 8, "   0.005"); },
       [] { return R(BRANCH_SLOPE(1)); }, R(0.005)},
      {"a slope ending in its decimal point is a whole number", [](ControlFile& c) { c.set(11, 1, 8, "      5."); },
       [] { return R(BRANCH_SLOPE(1)); }, R(5.0)},
      {"any other real without a decimal point is a whole number", [](ControlFile& c) { c.set(8, 1, 1, "3600"); },
       [] { return R(DLT_MAXIMUM(1)); }, R(3600.0)},
      {"a roughness height below 0 becomes 0.001 m", [](ControlFile& c) { c.set(20, 1, 8, "-0.5"); },
       [] { return R(WIND_ROUGHNESS_HEIGHT(1)); }, R(0.001)},
      {"a blank roughness height becomes 0.001 m", [](ControlFile& c) { c.set(20, 1, 8, ""); },
       [] { return R(WIND_ROUGHNESS_HEIGHT(1)); }, R(0.001)},
      {"the gate's tenth field stands in columns 81-88",
       [](ControlFile& c) { c.set(36, 1, 10, "    DOWN"); }, [] { return W(GATE_POSITION(1)); }, W("    DOWN")},
      {"a gate line cut at column 80 leaves its position word blank",
       [](ControlFile& c) { c.line(36, 1, c.card(36).lines[0].substr(0, 80)); },
       [] { return W(GATE_POSITION(1)); }, W("        ")},
      {"a placement word shifted right loses its last letter",
       [](ControlFile& c) { c.set(30, 1, 1, " SPECIF"); }, [] { return W(PIPE_UPSTREAM_PLACEMENT(1)); },
       W("  SPECIF")},
  };
  // Each row gets its own file, is read and is released before the next, so no edit carries over
  // into another row.
  for (const Case& k : cases) {
    // The wording of a row chooses its shape: "gate" anywhere in it gives the file with a gate,
    // otherwise "placement" gives the one with a pipe. A new row on those cards needs the word in
    // its text, and a row on another card must avoid both. "gate" wins where both occur.
    const bool gate_case = std::string(k.what).find("gate") != std::string::npos;
    const bool pipe_case = std::string(k.what).find("placement") != std::string::npos;
    ControlFile c(gate_case ? gates : pipe_case ? pipes : CaseShape{});
    k.change(c);
    // A case that cannot be read ends the whole test, leaving the later rows untried, whereas a
    // wrong value on the next line is reported and the loop goes on.
    ASSERT_EQ(read_case(c), "") << k.what;
    EXPECT_EQ(show(k.got()), show(k.want)) << k.what;
    release_case();
  }
}

// Empty lists still take their line and long lists run over several lines:
// the cards after them are met where the layout puts them.
TEST(ReadCards, ListsTakeTheirLinesWhateverTheirLength) {
  // Four cases in their own blocks, each with its own file, read and released before the next
  // begins. They check line numbers as well as values, because a list that takes one line too many
  // or too few shifts the cards after it.
  ScratchDir dir;
  {
    // No pipes, withdrawals or time-series entries: one blank data line each.
    ControlFile c;
    ASSERT_EQ(read_case(c), "");
    // From one card's first data line to the next card's is the number of data lines plus two. An
    // empty list with its one line gives 1 + 2 = 3; if it took no line the difference would be 2.
    EXPECT_EQ(CARD_FIRST_LINE[30], CARD_FIRST_LINE[29] + 3);
    EXPECT_EQ(CARD_FIRST_LINE[47], CARD_FIRST_LINE[46] + 3);
    EXPECT_EQ(CARD_FIRST_LINE[86], CARD_FIRST_LINE[85] + 3);
    release_case();
  }
  {
    // Twelve time-step intervals: cards 7-9 take two lines each (9 + 3).
    CaseShape s;
    // The date lists must have room for all twelve entries, as a count above this size is refused.
    s.datesmax = 12;
    ControlFile c(s);
    std::vector<std::string> dates, steps, fractions;
    // Dates run from 60.0 to 71.0 and steps from 100.0 to 1200.0, so a value tells its place in
    // the list. The fractions repeat after nine to stay at one decimal: j = 8 gives 0.9, j = 9
    // gives 0.1 again and j = 11 gives 0.3.
    for (int j = 0; j < 12; ++j) {
      dates.push_back(std::to_string(60 + j) + ".0");
      steps.push_back(std::to_string(100 * (j + 1)) + ".0");
      fractions.push_back("0." + std::to_string(j % 9 + 1));
    }
    c.set(6, 1, 1, "12").lines(7, list_lines("DLT DATE", dates)).lines(8, list_lines("DLT MAX", steps));
    c.lines(9, list_lines("DLT FRN", fractions));
    // Checks the test's own file before it is read: if the twelve dates did not spread over two
    // lines, the expectations below would prove nothing about continued lists.
    ASSERT_EQ(c.card(7).lines.size(), 2u);
    ASSERT_EQ(read_case(c), "");
    EXPECT_EQ(DLT_DATE(12), 71.0);
    // Entry 10 is the first on the second line, where a reader that lost its place between lines
    // would go wrong first; entry 12, checked for the other two lists, is the last.
    EXPECT_EQ(DLT_MAXIMUM(10), 1000.0);
    EXPECT_EQ(DLT_FRACTION(12), 0.3);
    EXPECT_EQ(CARD_FIRST_LINE[10], c.line_number(10));
    release_case();
  }
  {
    // A branch with eleven outlet structures takes two lines on cards 23-28;
    // the next branch's list starts on the line after them.
    CaseShape s;
    s.branches = 2;
    // The largest number of structures a branch may have in this file; it must cover the 11 set
    // for branch 1 on card 22.
    s.structmax = 11;
    ControlFile c(s);
    c.set(22, 1, 1, "11").set(22, 2, 1, "1");
    std::vector<std::string> elevations;
    for (int j = 1; j <= 11; ++j) elevations.push_back(std::to_string(100 + j) + ".0");
    auto lists27 = list_lines("STR ELEV", elevations);
    // lines() takes the lines of the whole card at once, so branch 2's line is appended to the two
    // of branch 1. Its single value does not fill up the second line, which still has room after
    // 110.0 and 111.0.
    lists27.push_back(data_line("STR ELEV", {"99.5"}));
    c.lines(27, lists27);
    // The other structure cards need the same three lines, two for branch 1 and one for branch 2,
    // or the reader would take the wrong line for branch 2. Card 23 holds switches and card 26
    // sink words; the rest get plain numbers. Branch 2's entries differ from branch 1's, so a
    // mix-up shows in the word checks below.
    for (int card : {23, 24, 25, 26, 28}) {
      auto l = list_lines("STR", repeat(11, card == 23 ? "     OFF" : card == 26 ? "    LINE" : "3"));
      l.push_back(data_line("STR", {card == 23 ? "      ON" : card == 26 ? "   POINT" : "4"}));
      c.lines(card, l);
    }
    ASSERT_EQ(read_case(c), "");
    EXPECT_EQ(STRUCTURE_ELEVATION_INPUT(10, 1), 110.0);
    EXPECT_EQ(STRUCTURE_ELEVATION_INPUT(11, 1), 111.0);
    // The first structure of branch 2 must come from the third line. Reading on within the second
    // line would find blanks after branch 1's eleventh value and not 99.5.
    EXPECT_EQ(STRUCTURE_ELEVATION_INPUT(1, 2), 99.5);
    EXPECT_EQ(STRUCTURE_SINK_TYPE_INPUT(1, 2).str(), "   POINT");
    EXPECT_EQ(STRUCTURE_INTERPOLATION_SWITCH(1, 2).str(), "      ON");
    // One entry for each branch, holding the line on which its list starts. Branch 1's eleven
    // values take two lines (9 + 2), hence the distance of 2.
    EXPECT_EQ(CARD_LIST_LINES[27].size(), 2u);
    EXPECT_EQ(CARD_LIST_LINES[27][1], CARD_LIST_LINES[27][0] + 2);
    release_case();
  }
  {
    // Two waterbodies, snapshot counts 20 and 0: waterbody 1 takes three lines
    // of segments (9 + 9 + 2), waterbody 2 one blank line after them.
    CaseShape s;
    s.waterbodies = 2;
    s.branches = 2;
    s.segments_per_branch = 10;  // NSEGMENTS 24
    ControlFile c(s);
    // Three dates and twenty segments, to be matched by cards 59-61. The segment list is long
    // enough to need a full middle line, which the two-line lists above do not have.
    c.line(58, 1, data_line("SNP PRIN", {"      ON", "3", "20"}));
    c.lines(59, {data_line("SNP DATE", {"60.0", "60.5", "60.75"}), data_line("SNP DATE", {})});
    c.lines(60, {data_line("SNP FREQ", {"0.5", "0.25", "0.125"}), data_line("SNP FREQ", {})});
    std::vector<std::string> segments;
    // Entry j holds segment j + 1, so the last one, entry 20 on the third line, must read as 21.
    for (int j = 1; j <= 20; ++j) segments.push_back(std::to_string(j + 1));
    auto l = list_lines("SNP SEG", segments);
    l.push_back(data_line("SNP SEG", {}));
    c.lines(61, l);
    ASSERT_EQ(read_case(c), "");
    EXPECT_EQ(SNAPSHOT_OUTPUT_SEGMENTS(20, 1), 21);
    EXPECT_EQ(SNAPSHOT_OUTPUT_FREQUENCY(3, 1), 0.125);
    EXPECT_EQ(CARD_LIST_LINES[61].size(), 2u);
    EXPECT_EQ(CARD_LIST_LINES[61][1], CARD_LIST_LINES[61][0] + 3);
    // Waterbody 2's list takes one blank line, and two more lines lead to the first data line of
    // card 62: 1 + 2 = 3. The check shows that a count of 0 after a long list still uses up its
    // line.
    EXPECT_EQ(CARD_FIRST_LINE[62], CARD_LIST_LINES[61][1] + 3);
    release_case();
  }
}

// Values beyond their arrays are read, so that their lines are consumed, but
// not stored; the count is refused by the validation on its own line.
TEST(ReadCards, ListLongerThanItsArrayIsConsumedThenRefused) {
  // The file is well formed apart from the count: cards 7-9 really hold three values each, so the
  // only thing to refuse is that 3 is more than the 2 entries the lists have room for.
  ScratchDir dir;
  CaseShape s;
  s.datesmax = 2;
  ControlFile c(s);
  c.set(6, 1, 1, "3");
  c.lines(7, list_lines("DLT DATE", {"60.0", "60.5", "60.75"}));
  c.lines(8, list_lines("DLT MAX", {"10.0", "20.0", "30.0"}));
  c.lines(9, list_lines("DLT FRN", {"0.5", "0.5", "0.5"}));
  // The message must point at the count on card 6 and not at the lists on cards 7-9. Its columns
  // 9-16 are the first field after the eight-column label, and the value is quoted at its full
  // width of eight columns, blanks included.
  EXPECT_EQ(read_error(c), "Input error in tv_con.npt, line " + std::to_string(c.line_number(6)) +
                               ", columns 9-16, DLT_DATE_COUNT: more time-step intervals than the date lists hold "
                               "(NDATESMAX = 2) \"       3\"");
}

}  // namespace
}  // namespace tv
