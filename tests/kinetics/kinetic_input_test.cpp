// Kinetic parameters that would make a rate infinite or NaN where a state
// variable reads them end the read with one tv.err line naming their field;
// the same values where nothing reads them, and runs without any group, read.
#include <gtest/gtest.h>

#include <functional>

#include "support/read_case.h"

namespace tv {
namespace {

using namespace tv::testing;

// One group of each kind: state variables 2 generic, 3 solids, 4 PO4, 5 NH4,
// 14-16 CBOD, 17 algae, 21 zooplankton.
CaseShape groups() {
  // The single group of each kind fixes the numbering of state variables used by the cases. A
  // second generic group, for example, would move solids from 3 to 4 and shift every later index.
  CaseShape s;
  s.generic = s.suspended_solids = s.cbod = s.algae = s.epiphyton = s.macrophytes = s.zooplankton = 1;
  return s;
}

// State-variable numbers, used as line numbers on card 95. They hold for the shape from groups()
// and not for a shape without groups.
constexpr int GENERIC = 2, SOLIDS = 3, NH4 = 5, CBOD = 14, ALGAE = 17, ZOOPLANKTON = 21;

// One row of the table: change edits a fresh control file of the given shape. The card, field and
// name matter just where a problem is expected, so rows that must read carry 0, 0 and no name.
struct Case {
  const char* what;
  CaseShape shape;
  std::function<void(ControlFile&)> change;
  int card, field;  // where the refused value stands, on the card's first line
  const char* name;
  std::string problem;  // "" : the case must read
};

std::string expected(const ControlFile& c, const Case& k) {
  // Returning here keeps the card 0 and field 0 of a reading case from being looked up.
  if (k.problem.empty()) return "";
  // Fields are eight columns wide and start at column 9, so field 2 spans columns 17-24 and field
  // 5 spans 41-48.
  const int first = 9 + 8 * (k.field - 1);
  std::string text = c.card(k.card).lines.at(0);
  // Pads or cuts the line to the field's last column. Without it a short line would make substr
  // throw or return fewer than the eight quoted characters.
  text.resize(static_cast<std::size_t>(first + 7), ' ');
  return "Input error in tv_con.npt, line " + std::to_string(c.line_number(k.card, 1)) + ", columns " +
         std::to_string(first) + "-" + std::to_string(first + 7) + ", " + k.name + ": " + k.problem + " \"" +
         text.substr(static_cast<std::size_t>(first - 1), 8) + "\"";
}

void constituents_on(ControlFile& c) { c.set(94, 1, 1, "      ON"); }
// Card 95 has one line per state variable, so jc selects the line.
void on(ControlFile& c, int jc) { c.set(95, jc, 1, "      ON"); }

// Every temperature curve of the file blank, as a tracer run may leave them.
void blank_curves(ControlFile& c) {
  for (int card : {111, 118, 123, 132})
    for (int f = 1; f <= 8; ++f) c.set(card, 1, f, "0.0");
  for (int card : {137, 142, 144, 155})
    for (int f = 1; f <= 4; ++f) c.set(card, 1, f, "0.0");
}

// Left open on purpose: a case puts the limb in front and appends the other temperature with the
// closing parenthesis.
const std::string DIFFERENT = "limb of a temperature curve needs two different temperatures (the other is ";
const std::string FRACTION = "a fraction of a temperature curve must lie above 0 and below 1";

TEST(KineticInput, RefusesWhatARateCannotUseWhereItIsRead) {
  ScratchDir dir;
  const CaseShape g = groups();
  const CaseShape none;
  const std::vector<Case> cases = {
      {"a negative oxygen half-saturation", none,
       [](ControlFile& c) {
         // Switching constituents on is enough to have the half-saturation checked; no state
         // variable needs to be active. The next case drops this call and must read.
         constituents_on(c);
         c.set(153, 1, 1, "-0.1");
       },
       153, 1, "DO_LIMIT", "the oxygen half-saturation must not be below 0 g/m^3"},
      {"the same without constituents reads", none, [](ControlFile& c) { c.set(153, 1, 1, "-0.1"); }, 0, 0, "", ""},
      {"a nitrification curve of one temperature", g,
       [](ControlFile& c) {
         constituents_on(c);
         on(c, NH4);
         // Makes T2 equal to T1. The expected message gives 5 as the other temperature, so the
         // case depends on the control file's own T1 being 5.
         c.set(142, 1, 2, "5.0");
       },
       142, 2, "NITRIFICATION_T2", "the rising " + DIFFERENT + "5 deg C)"},
      {"a sediment decay curve with a fraction of 1 under a sediment compartment", g,
       [](ControlFile& c) {
         constituents_on(c);
         // The sediment compartment alone brings its decay curve into use, with no state variable
         // switched on.
         c.set(154, 1, 1, "      ON");
         c.set(155, 1, 4, "1.0");
       },
       155, 4, "SEDIMENT_DECAY_K2", FRACTION},
      {"an algal curve with a fraction of 0", g,
       [](ControlFile& c) {
         constituents_on(c);
         on(c, ALGAE);
         c.set(111, 1, 5, "0.0");
       },
       111, 5, "ALGAL_K1", FRACTION},
      {"a blank epiphyton curve of a group on", g,
       [](ControlFile& c) {
         constituents_on(c);
         // Blanks the other curves too, yet the epiphyton one is reported because no other user of
         // a curve is on. Its fractions are also 0, but the equal temperatures are expected as the
         // error, at field 2.
         blank_curves(c);
         c.set(113, 1, 1, "      ON");
       },
       118, 2, "EPIPHYTON_T2", "the rising " + DIFFERENT + "0 deg C)"},
      {"a zooplankton falling limb ending at 1", g,
       [](ControlFile& c) {
         constituents_on(c);
         on(c, ZOOPLANKTON);
         c.set(123, 1, 8, "1.0");
       },
       123, 8, "ZOOPLANKTON_TEMP_K4", FRACTION},
      {"a macrophyte falling limb of one temperature", g,
       [](ControlFile& c) {
         constituents_on(c);
         c.set(125, 1, 1, "      ON");
         c.set(132, 1, 4, "24.0");
       },
       132, 4, "MACROPHYTE_TEMP_T4", "the falling " + DIFFERENT + "24 deg C)"},
      {"a CBOD group on with theta 0", g,
       [](ControlFile& c) {
         constituents_on(c);
         on(c, CBOD);
         // Zero is refused here, whereas a generic constituent accepts 0 as no temperature factor
         // and is refused below it.
         c.set(138, 1, 2, "0.0");
       },
       138, 2, "CBOD_TEMPERATURE_COEFFICIENT",
       "the temperature coefficient of a CBOD group that is on must be above 0"},
      {"an active generic constituent with theta -1", g,
       [](ControlFile& c) {
         constituents_on(c);
         on(c, GENERIC);
         c.set(108, 1, 1, "-1.0");
       },
       108, 1, "GENERIC_TEMPERATURE_COEFFICIENT",
       "the temperature coefficient of an active generic constituent must not be below 0 (0: no temperature factor)"},
      {"an active solids group rising", g,
       [](ControlFile& c) {
         constituents_on(c);
         on(c, SOLIDS);
         c.set(109, 1, 1, "-0.5");
       },
       109, 1, "SOLIDS_SETTLING_RATE",
       "the settling velocity of an active suspended-solids group must not be below 0 m/day"},
      {"an algal group on with a chlorophyll a ratio of 0 and a derived output on", g,
       [](ControlFile& c) {
         constituents_on(c);
         on(c, ALGAE);
         // Any derived output brings the ratio into use; the next two cases remove first the
         // output, then the active algal group, and both must read.
         c.set(96, 14, 1, "      ON");
         c.set(112, 1, 5, "0.0");
       },
       112, 5, "ALGAL_CHLA_RATIO",
       "the chlorophyll a ratio of an algal group that is on must not be 0 when derived constituents are computed"},
      {"the same ratio with no derived output on reads", g,
       [](ControlFile& c) {
         constituents_on(c);
         on(c, ALGAE);
         c.set(112, 1, 5, "0.0");
       },
       0, 0, "", ""},
      {"a chlorophyll a ratio of 0 of an algal group off reads with derived outputs on", g,
       [](ControlFile& c) {
         constituents_on(c);
         on(c, NH4);
         c.set(96, 3, 1, "      ON");
         c.set(112, 1, 5, "0.0");
       },
       0, 0, "", ""},
      {"tracer, generic and solids runs with blank curves read", g,
       [](ControlFile& c) {
         constituents_on(c);
         blank_curves(c);
         on(c, 1), on(c, GENERIC), on(c, SOLIDS);
         c.set(108, 1, 1, "0.0");
       },
       0, 0, "", ""},
      {"a declared CBOD group off with blank cards reads", g,
       [](ControlFile& c) {
         constituents_on(c);
         on(c, NH4);
         for (int f = 1; f <= 4; ++f) c.set(138, 1, f, "");
         for (int f = 1; f <= 3; ++f) c.set(139, 1, f, "");
       },
       0, 0, "", ""},
      {"values that nothing reads pass", g,
       [](ControlFile& c) {
         constituents_on(c);
         // The first three values are each refused above once their state variable is on. Here
         // constituents are on but none of those variables is.
         c.set(108, 1, 1, "-1.0").set(109, 1, 1, "-0.5").set(138, 1, 2, "0.0");
         c.set(111, 1, 1, "25.0");
       },
       0, 0, "", ""},
      {"every group count 0 with constituents on reads", none,
       [](ControlFile& c) {
         constituents_on(c);
         blank_curves(c);
         on(c, 1);
       },
       0, 0, "", ""},
  };
  for (const Case& k : cases) {
    // A new control file per case keeps one case's edits out of the next.
    ControlFile c(k.shape);
    k.change(c);
    // expected() runs after the change because it quotes the field's text from the edited card.
    // Comparing whole strings also catches a wrong line, column or field name, and an unexpected
    // error in a case that must read.
    EXPECT_EQ(read_error(c), expected(c, k)) << k.what;
  }
}

}  // namespace
}  // namespace tv
