// Cards 94-194 of the control file: constituents, biological groups, organic
// matter and nutrients, file names. Each case writes the cards for its
// dimensions, reads them with the four card readers and checks that exactly
// the card lines were consumed (the line after card 194 is next) and the
// values that the case is about.
#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "common/errors.h"
#include "common/file_names.h"
#include "common/kinetic_options.h"
#include "common/model_arrays.h"
#include "common/named_views.h"
#include "common/run_state.h"
#include "common/state_layout.h"
#include "common/units.h"
#include "input/card_reader.h"
#include "input/cards.h"
#include "output/release_model_arrays.h"
#include "support/late_cards_writer.h"
#include "test_support.h"

namespace tv {
namespace {

using testing::DimensionTuple;
using testing::fields_line;
using testing::LateCardsWriter;
using testing::right;

// Read cards 94-194 from the text; returns the line that follows them in the
// file, or the InputError message prefixed with "error: ".
std::string read_late_cards(const DimensionTuple& d, const std::string& text) {
  // The dimensions come first because the layout and the arrays are sized from them, and all the
  // storage must stand before the readers store values in it.
  testing::set_dimensions(d);
  COMPUTE_STATE_LAYOUT();
  allocate_model_arrays();
  ASSOCIATE_NAMED_VIEWS();
  tv::testing::write_file("tv_con.npt", text);
  UnitFile* f = units::open(CONTROL_UNIT, "tv_con.npt", FileMode::read);
  CardReader r(f, "tv_con.npt");
  std::string next;
  try {
    // The readers run in card order on one shared CardReader, each starting at the line where the
    // one before it stopped. A reader that takes a line too many or too few therefore upsets the
    // cards after it.
    READ_CONSTITUENT_CARDS(r);
    READ_GROUP_CARDS(r);
    READ_ORGANIC_NUTRIENT_CARDS(r);
    READ_FILE_NAME_CARDS(r);
    // Reads through f, the same open file the CardReader uses, so it gets the first line the
    // readers left. The placeholder keeps an exhausted file apart from an empty line.
    if (!f->read_line(next)) next = "<end of file>";
  } catch (const InputError& e) {
    next = "error: " + e.message();
  }
  // Reached after success and after an InputError alike, so the next case can open the same unit
  // again.
  units::close(CONTROL_UNIT);
  return next;
}

class LateCards : public ::testing::Test {
 protected:
  // Frees the arrays even when an ASSERT ends a test early. Tests that loop over cases have
  // already released them by then, so RELEASE_MODEL_ARRAYS must accept a call with nothing left to
  // free.
  void TearDown() override { RELEASE_MODEL_ARRAYS(); }
  tv::testing::ScratchDir dir_;
};

// The base that the cases copy and enlarge. Counts not set here keep the defaults of
// DimensionTuple; the cases below rely on there being no tributaries and no biological groups.
DimensionTuple small() {
  DimensionTuple d;
  d.waterbodies = 1;
  d.branches = 1;
  d.segments = 5;
  d.layers = 3;
  return d;
}

// The field rules and line shapes that matter, one case each: the case edits
// the cards of its dimensions, then checks what was stored.
struct FieldRuleCase {
  const char* what;
  // Used both to build the writer and to size the model, so the lines written and the lines
  // expected agree.
  DimensionTuple d;
  // Replaces data lines by card number, with indexes from 0. An ASSERT inside this function leaves
  // only the function, and the loop still goes on to read and check the case.
  std::function<void(LateCardsWriter&)> edit;
  std::function<void()> check;
};

TEST_F(LateCards, FieldRulesAndLineShapes) {
  // Each size is chosen to overflow a line: 12 waterbodies are 9 + 3, 10 are 9 + 1, 9 algal groups
  // are 8 + 1 and 20 segments are 9 + 9 + 2.
  DimensionTuple twelve = small();
  twelve.waterbodies = 12;
  DimensionTuple ten = small();
  ten.waterbodies = 10;
  ten.epiphyton = 2;
  DimensionTuple groups = small();
  groups.algal = 9;
  groups.zooplankton = 2;
  DimensionTuple three_algae = small();
  // Three against two, so that a reader which swapped the two group counts would take the wrong
  // number of lines.
  three_algae.algal = 3;
  three_algae.zooplankton = 2;
  DimensionTuple twenty = small();
  twenty.segments = 20;
  DimensionTuple macrophytes = small();
  macrophytes.waterbodies = 2;
  macrophytes.macrophyte = 1;
  DimensionTuple tributary = small();
  tributary.tributaries = 1;

  const FieldRuleCase cases[] = {
      {"a left-justified ON is stored as written and is not the option word", small(),
       [](LateCardsWriter& w) { w.card(94)[0] = fields_line("CONSTITU", {"ON", right("ON"), right("5")}); },
       [] {
         EXPECT_EQ(CONSTITUENTS_WORD.str(), "ON      ");
         // The comparison covers the blanks as well, so only ON in the last two of the 8 columns
         // counts as the option word.
         EXPECT_FALSE(CONSTITUENTS_WORD == "      ON");
         EXPECT_TRUE(LIMITING_FACTOR_OUTPUT_WORD == "      ON");
         EXPECT_EQ(KINETICS_INTERVAL, 5);
       }},
      {"a blank line of a single-line card gives zeros and blank words", small(),
       [](LateCardsWriter& w) {
         w.card(94)[0] = "";
         w.card(153)[0] = "";
       },
       [] {
         EXPECT_TRUE(CONSTITUENTS_WORD.blank());
         EXPECT_EQ(KINETICS_INTERVAL, 0);
         EXPECT_EQ(DO_LIMIT, 0.0);
       }},
      {"a short line reads as padded with blanks", small(),
       [](LateCardsWriter& w) {
         w.card(154)[0] = fields_line("SEDIMENT", {right("ON"), right("OFF"), right("-1")});
         // Exactly 16 characters: the label in columns 1-8 and one field in 9-16, with nothing
         // after it.
         w.card(153)[0] = "DO LIMIT     0.2";
       },
       [] {
         EXPECT_TRUE(SEDIMENT_SWITCH(1) == "      ON");
         EXPECT_TRUE(SEDIMENT_PRINT_SWITCH(1) == "     OFF");
         EXPECT_EQ(INITIAL_SEDIMENT(1), -1.0);
         EXPECT_EQ(SEDIMENT_BURIAL_RATE(1), 0.0);
         EXPECT_TRUE(SEDIMENT_OXYGEN_DEMAND_DECAY_SWITCH(1).blank());
         EXPECT_EQ(DO_LIMIT, 0.2);
       }},
      {"state-variable lines carry the name in the label columns", small(),
       [](LateCardsWriter& w) {
         w.card(95)[0] = "TDS           ON";
         // Index 21 is state variable 22, the last one without optional groups. The two leading
         // blanks are part of the stored name.
         w.card(95)[21] = "  RPOM-N     OFF";
       },
       [] {
         EXPECT_EQ(CONSTITUENT_NAME(1).str(), "TDS     ");
         EXPECT_TRUE(CONSTITUENT_ACTIVE_KEYWORD(1) == "      ON");
         EXPECT_EQ(CONSTITUENT_NAME(22).str(), "  RPOM-N");
         EXPECT_TRUE(CONSTITUENT_ACTIVE_KEYWORD(22) == "     OFF");
       }},
      {"twelve waterbodies: a derived entry continues with 3 switches in columns 1-24", twelve,
       [](LateCardsWriter& w) {
         auto& c = w.card(96);
         // Each entry takes two lines here, so entry k starts at index 2(k - 1): entry 1 at 0,
         // entry 23 at 44. This line holds the name and switches 1-9.
         c[0] = fields_line("DOC", {"", right("ON"), "", "", "", "", "", "", right("ON")});
         // The first argument fills columns 1-8, which on a continuation line hold switch 10
         // instead of a label; the two fields after it are switches 11 and 12.
         c[1] = fields_line(right("ON"), {"", right("ON")});
         c[44] = fields_line("CO3", {});
         c[45] = fields_line("", {"", right("ON")});
         // Flux 73 starts at index 2 x 72 = 144, and the line after it begins with switch 10.
         w.card(97)[144] = fields_line("SEDBUR", {right("ON")});
         w.card(97)[145] = fields_line(right("ON"), {});
       },
       [] {
         EXPECT_EQ(DERIVED_NAME(1).str(), "DOC     ");
         EXPECT_TRUE(DERIVED_OUTPUT_SWITCH(1, 1).blank());
         EXPECT_TRUE(DERIVED_OUTPUT_SWITCH(1, 2) == "      ON");
         EXPECT_TRUE(DERIVED_OUTPUT_SWITCH(1, 9) == "      ON");
         EXPECT_TRUE(DERIVED_OUTPUT_SWITCH(1, 10) == "      ON");
         EXPECT_TRUE(DERIVED_OUTPUT_SWITCH(1, 11).blank());
         EXPECT_TRUE(DERIVED_OUTPUT_SWITCH(1, 12) == "      ON");
         EXPECT_EQ(DERIVED_NAME(23).str(), "CO3     ");
         EXPECT_TRUE(DERIVED_OUTPUT_SWITCH(23, 12) == "      ON");
         EXPECT_EQ(KINETIC_FLUX_SHORT_NAMES(73).str(), "SEDBUR  ");
         EXPECT_TRUE(KINETIC_FLUX_SWITCH(73, 1) == "      ON");
         EXPECT_TRUE(KINETIC_FLUX_SWITCH(73, 10) == "      ON");
         // Slots 74-120 have no line and are left as allocated.
         EXPECT_TRUE(KINETIC_FLUX_SHORT_NAMES(74).blank());
         EXPECT_TRUE(KINETIC_FLUX_SWITCH(120, 1).blank());
       }},
      {"no tributaries: card 101 still takes one line per state variable", small(),
       [](LateCardsWriter& w) {
         ASSERT_EQ(w.card(101).size(), 22u);
         // Card 102 comes straight after the 22 lines of card 101, so its switch is stored
         // correctly only if all of those were consumed.
         w.card(102)[0] = fields_line("DTR C", {right("ON")});
         w.card(172)[0] = fields_line("TRIB", {});
       },
       [] {
         EXPECT_TRUE(DISTRIBUTED_TRIBUTARY_CONSTITUENT_SWITCH(1, 1) == "      ON");
         EXPECT_EQ(TRIBUTARY_FILE.size(), 0);
       }},
      {"ten waterbodies: each epiphyton list takes 9 + 1 lines", ten,
       [](LateCardsWriter& w) {
         auto& c = w.card(115);
         c[0] = fields_line("EPI INIT", {right("1.5"), "", "", "", "", "", "", "", right("9")});
         c[1] = fields_line("", {right("-1")});
         c[2] = fields_line("", {right("2.5")});
         c[3] = fields_line("", {right("-2")});
       },
       [] {
         EXPECT_EQ(INITIAL_EPIPHYTON(1, 1), 1.5);
         EXPECT_EQ(INITIAL_EPIPHYTON(9, 1), 9.0);
         EXPECT_EQ(INITIAL_EPIPHYTON(10, 1), -1.0);
         EXPECT_EQ(INITIAL_EPIPHYTON(1, 2), 2.5);
         EXPECT_EQ(INITIAL_EPIPHYTON(10, 2), -2.0);
       }},
      {"food preferences hold 8 values a line", groups,
       [](LateCardsWriter& w) {
         auto& c = w.card(121);
         // Two zooplankton groups with 9 algal values each need 2 x 2 lines.
         ASSERT_EQ(c.size(), 4u);
         // The ninth field is filled with 9.9 on purpose: value 9 must come from the next line,
         // and this one must be ignored.
         c[0] = fields_line("ZOOALG", {right("0.1"), "", "", "", "", "", "", right("0.8"), right("9.9")});
         c[1] = fields_line("", {right("0.9")});
         c[3] = fields_line("", {right("0.7")});
         // The line gives the second index and the field the first, so line index 1 fills (1, 2)
         // and (2, 2).
         w.card(122)[1] = fields_line("ZOOZOO", {right("0.3"), right("0.4")});
       },
       [] {
         EXPECT_EQ(ZOOPLANKTON_ALGAE_PREFERENCE(1, 1), 0.1);
         EXPECT_EQ(ZOOPLANKTON_ALGAE_PREFERENCE(8, 1), 0.8);
         EXPECT_EQ(ZOOPLANKTON_ALGAE_PREFERENCE(9, 1), 0.9);  // not the ninth field of the first line
         EXPECT_EQ(ZOOPLANKTON_ALGAE_PREFERENCE(9, 2), 0.7);
         EXPECT_EQ(ZOOPLANKTON_ZOO_PREFERENCE(1, 2), 0.3);
         EXPECT_EQ(ZOOPLANKTON_ZOO_PREFERENCE(2, 2), 0.4);
       }},
      {"three algal and two zooplankton groups: card 121 takes a line per zooplankton group", three_algae,
       [](LateCardsWriter& w) {
         ASSERT_EQ(w.card(121).size(), 2u);
         ASSERT_EQ(w.card(122).size(), 2u);
         w.card(121)[1] = fields_line("ZOOALG", {right("1"), right("2"), right("3")});
       },
       [] {
         EXPECT_EQ(ZOOPLANKTON_ALGAE_PREFERENCE(3, 2), 3.0);
         // Group 1's line was left as the writer made it, which shows that the edited line went to
         // group 2 alone.
         EXPECT_EQ(ZOOPLANKTON_ALGAE_PREFERENCE(3, 1), 0.0);
       }},
      {"no zooplankton: the one line of card 120 is stored for group 1; no epiphyton: card 116 is not", small(),
       [](LateCardsWriter& w) {
         w.card(120)[0] = fields_line("ZOOP", {right("1.2"), right("0.1")});
         w.card(116)[0] = fields_line("EPIPHYT", {right("3.0")});
       },
       [] {
         EXPECT_EQ(ZOOPLANKTON_GROWTH_RATE(1), 1.2);
         EXPECT_EQ(ZOOPLANKTON_RESPIRATION_RATE(1), 0.1);
         // The 3.0 on card 116 is passed over as a line but not stored, so the element keeps its
         // zero.
         EXPECT_EQ(EPIPHYTON_GROWTH_RATE(1), 0.0);
       }},
      {"macrophyte switches keep their last 3 characters", macrophytes,
       [](LateCardsWriter& w) {
         // The second ON is left-justified, so the last 3 of its 8 characters are blanks and the
         // stored switch is blank.
         w.card(125)[0] = fields_line("MACSW", {right("ON"), "ON"});
         w.card(126)[0] = fields_line("MACPR", {right("OFF"), right("ON")});
       },
       [] {
         EXPECT_EQ(MACROPHYTE_SWITCH(1, 1).str(), " ON");
         EXPECT_EQ(MACROPHYTE_SWITCH(2, 1).str(), "   ");
         EXPECT_EQ(MACROPHYTE_OUTPUT_SWITCH(1, 1).str(), "OFF");
         EXPECT_EQ(MACROPHYTE_OUTPUT_SWITCH(2, 1).str(), " ON");
       }},
      {"reaeration coefficients have 2 implied decimals", small(),
       [](LateCardsWriter& w) {
         // A number without a decimal point is divided by 100: 250 gives 2.5 and -75 gives -0.75.
         // A written point overrides this, so 2.50 stays 2.5, and the trailing blanks after the
         // left-justified 2.5 do not scale it. The equation number 9 is an integer and is
         // unaffected.
         w.card(157)[0] = fields_line("REAER", {right("RIVER"), right("9"), right("250"), right("2.50"), "2.5",
                                                right("-75")});
       },
       [] {
         EXPECT_TRUE(REAERATION_TYPE(1) == "   RIVER");
         EXPECT_EQ(REAERATION_EQUATION(1), 9);
         EXPECT_EQ(REAERATION_EQUATION_CONSTANT(1), 2.5);
         EXPECT_EQ(REAERATION_VELOCITY_EXPONENT(1), 2.5);
         EXPECT_EQ(REAERATION_DEPTH_EXPONENT(1), 2.5);
         EXPECT_EQ(REAERATION_SLOPE_EXPONENT(1), -0.75);
       }},
      {"twenty segments: the oxygen-demand list takes 9 + 9 + 2 lines", twenty,
       [](LateCardsWriter& w) {
         auto& c = w.card(156);
         ASSERT_EQ(c.size(), 3u);
         c[0] = fields_line("SOD", {right("0.1")});
         // Eight blank fields put 1.8 in the ninth field of the second line, which is segment 9 +
         // 9 = 18.
         c[1] = fields_line("", {"", "", "", "", "", "", "", "", right("1.8")});
         c[2] = fields_line("", {right("1.9"), right("2")});
       },
       [] {
         EXPECT_EQ(SEDIMENT_OXYGEN_DEMAND(1), 0.1);
         EXPECT_EQ(SEDIMENT_OXYGEN_DEMAND(18), 1.8);
         EXPECT_EQ(SEDIMENT_OXYGEN_DEMAND(19), 1.9);
         EXPECT_EQ(SEDIMENT_OXYGEN_DEMAND(20), 2.0);
       }},
      {"no CBOD groups: cards 138 and 139 take one line each", small(),
       [](LateCardsWriter& w) {
         ASSERT_EQ(w.card(138).size(), 1u);
         ASSERT_EQ(w.card(139).size(), 1u);
         // A value on the card right after the two placeholder lines shows that neither was
         // skipped or read twice.
         w.card(140)[0] = fields_line("PO4", {right("0.015"), right("2")});
       },
       [] {
         EXPECT_EQ(PO4_SOD_RELEASE_FRACTION(1), 0.015);
         EXPECT_EQ(PO4_PARTITION_COEFFICIENT(1), 2.0);
       }},
      {"file names: columns 9-80 as they stand", tributary,
       [](LateCardsWriter& w) {
         w.card(158)[0] = "RSI FILrsi.npt";
         // The two blanks after the label belong to the name; trimmed() removes only those at the
         // end.
         w.card(163)[0] = "BTH FILE  bth wb1.npt";
         // The name is 75 characters long, but columns 9-80 hold 72, so the 70 letters a and then
         // "bc" are kept and "def" is cut off.
         w.card(173)[0] = "TTR FILE" + std::string(70, 'a') + "bcdef";
         w.card(194)[0] = "SPARE";
       },
       [] {
         EXPECT_EQ(RESTART_IN_FILE.trimmed(), "si.npt");  // column 8 belongs to the label
         EXPECT_EQ(BATHYMETRY_FILE(1).trimmed(), "  bth wb1.npt");
         EXPECT_EQ(TRIBUTARY_TEMPERATURE_FILE(1).str(), std::string(70, 'a') + "bc");
         EXPECT_TRUE(SPARE_FILE_NAME.blank());
       }},
  };
  for (const FieldRuleCase& c : cases) {
    // Adds the case's description to any failure below, including those raised inside edit and
    // check.
    SCOPED_TRACE(c.what);
    LateCardsWriter w(c.d);
    c.edit(w);
    // The text ends with this marker line. Getting it back proves that the four readers consumed
    // the card lines exactly; a wrong count returns some other line, and malformed input returns
    // an error text.
    EXPECT_EQ(read_late_cards(c.d, w.text()), "AFTER CARD 194");
    c.check();
    // The next case allocates for other dimensions, so this one's arrays must go first, and only
    // after check has read them.
    RELEASE_MODEL_ARRAYS();
  }
}

TEST_F(LateCards, OneGroupOfEachKindReadsToItsValues) {
  DimensionTuple d = small();
  // Two waterbodies, three branches and one tributary differ in number, so a card read with the
  // wrong count is noticed.
  d.waterbodies = 2;
  d.branches = 3;
  d.tributaries = 1;
  d.generic = d.suspended_solids = d.algal = d.epiphyton = d.cbod = d.macrophyte = d.zooplankton = 1;
  LateCardsWriter w(d);
  // 22 + 1 + 1 + 3 + 1 + 1 = 29 state variables.
  ASSERT_EQ(w.nconstituents(), 29);
  w.card(95)[28] = "RPOM-N        ON";
  w.card(98)[1] = fields_line("C0", {right("5.0"), right("-1")});
  // Line index 28 is state variable 29 and the third field is branch 3, the far corner of the
  // table.
  w.card(100)[28] = fields_line("CIN", {"", "", right("ON")});
  w.card(101)[28] = fields_line("CTR", {right("ON")});
  w.card(103)[0] = fields_line("CPR", {"", "", right("ON")});
  // Index 1 is the line of waterbody 2; the four numbers and two switches are stored under that
  // index.
  w.card(104)[1] = fields_line("EXH2O", {right("0.45"), right("0.01"), right("0.1"), right("0.45"), right("ON"),
                                         right("OFF")});
  w.card(109)[0] = fields_line("SS", {right("1.0"), right("ON"), right("0.3")});
  w.card(112)[0] = fields_line("ALGST", {right("0.005"), right("0.08"), right("0.45"), right("0.18"), right("65"),
                                         right("0.8"), right("2"), right("0.001")});
  w.card(117)[0] = fields_line("EPILT", {right("75"), right("5"), right("2"), right("0.002")});
  // Eight blank fields place 0.5 in the ninth, columns 73-80, the last field that fits on a line.
  w.card(128)[0] = fields_line("MACRATE", {"", "", "", "", "", "", "", "", right("0.5")});
  w.card(138)[0] = fields_line("CBOD", {right("0.25"), right("1.0147"), right("1.0"), right("0.1")});
  w.card(150)[0] = fields_line("EPIO2", {right("1.1"), right("1.4")});
  w.card(155)[1] = fields_line("SEDT", {right("4"), right("25"), right("0.1"), right("0.99")});
  w.card(171)[2] = "QOT FILEqot_br3.npt";
  w.card(192)[1] = "FLX FILEflux_wb2.opt";
  w.card(193)[0] = "TSR FILEtsr.opt";
  EXPECT_EQ(read_late_cards(d, w.text()), "AFTER CARD 194");
  EXPECT_EQ(CONSTITUENT_NAME(29).str(), "RPOM-N  ");
  EXPECT_EQ(INITIAL_CONCENTRATION(2, 1), 5.0);
  EXPECT_EQ(INITIAL_CONCENTRATION(2, 2), -1.0);
  EXPECT_TRUE(INFLOW_CONSTITUENT_SWITCH(29, 3) == "      ON");
  EXPECT_TRUE(TRIBUTARY_CONSTITUENT_SWITCH(29, 1) == "      ON");
  EXPECT_TRUE(PRECIPITATION_CONSTITUENT_SWITCH(1, 3) == "      ON");
  EXPECT_EQ(WATER_EXTINCTION(2), 0.45);
  EXPECT_EQ(SURFACE_ABSORBED_FRACTION(2), 0.45);
  EXPECT_TRUE(EXTINCTION_FROM_FILE_SWITCH(2) == "      ON");
  EXPECT_TRUE(EXTINCTION_INTERPOLATION_SWITCH(2) == "     OFF");
  EXPECT_TRUE(SOLIDS_RESUSPENSION_SWITCH(1) == "      ON");
  EXPECT_EQ(SOLIDS_CRITICAL_SHEAR_STRESS(1), 0.3);
  EXPECT_EQ(ALGAL_CHLA_RATIO(1), 65.0);
  EXPECT_EQ(ALGAL_NH4_PREFERENCE_OPTION(1), 2);
  EXPECT_EQ(ALGAL_AMMONIUM_PREFERENCE_HALF_SATURATION(1), 0.001);
  EXPECT_EQ(EPIPHYTON_BIOMASS_HALF_SATURATION(1), 5.0);
  EXPECT_EQ(EPIPHYTON_NH4_PREFERENCE_OPTION(1), 2);
  EXPECT_EQ(EPIPHYTON_AMMONIUM_PREFERENCE_HALF_SATURATION(1), 0.002);
  EXPECT_EQ(MACROPHYTE_LABILE_POM_FRACTION(1), 0.5);
  EXPECT_EQ(CBOD_TEMPERATURE_COEFFICIENT(1), 1.0147);
  EXPECT_EQ(CBOD_SETTLING_RATE(1), 0.1);
  EXPECT_EQ(EPIPHYTON_GROWTH_OXYGEN_RATIO(1), 1.4);
  EXPECT_EQ(SEDIMENT_DECAY_K2(2), 0.99);
  EXPECT_EQ(OUTFLOW_FILE(3).trimmed(), "qot_br3.npt");
  EXPECT_EQ(FLUX_TABLE_FILE(2).trimmed(), "flux_wb2.opt");
  EXPECT_EQ(TIME_SERIES_FILE.trimmed(), "tsr.opt");
}

TEST_F(LateCards, MalformedCardsNameFileLineColumnsAndValue) {
  DimensionTuple d = small();
  // Lines 1-2 are card 94's skipped lines, its data line is line 3; card 95
  // starts on line 4 and its 22 lines end on line 27; card 96 is lines 28-52,
  // card 97 lines 53-127, card 98 lines 128-151 (data 130-151).
  LateCardsWriter letters(d);
  letters.card(98)[1] = fields_line("C0", {right("1.O")});
  LateCardsWriter interval(d);
  interval.card(94)[0] = fields_line("CONSTITU", {right("ON"), right("OFF"), right("x")});
  LateCardsWriter cut(d);
  std::string text = cut.text("");
  // Drop the last line of card 194 (and the empty line after it).
  text = text.substr(0, text.rfind('\n', text.size() - 3) + 1);
  struct Case {
    const char* what;
    std::string text;
    std::string message;
  } cases[] = {
      {"letters in a real", letters.text(),
       "error: Input error in tv_con.npt, line 131, columns 9-16, INITIAL_CONCENTRATION: not a number \"     1.O\""},
      {"letters in the kinetics interval", interval.text(),
       "error: Input error in tv_con.npt, line 3, columns 25-32, KINETICS_INTERVAL: not an integer \"       x\""},
      {"a file one line short", text, ""},
  };
  // The line count of the whole file, to name the missing line.
  int lines = 0;
  // Every remaining line ends in a newline, so this counts the complete lines, and the missing one
  // is number lines + 1.
  for (char ch : text) lines += ch == '\n';
  // The index ties this to the third entry above, whose message was left empty until the count was
  // known; a case inserted before it would need a new index.
  cases[2].message = "error: Input error in tv_con.npt, line " + std::to_string(lines + 1) +
                     ", columns 9-80, SPARE_FILE_NAME: the file ends before card 194 is complete \"\"";
  for (const Case& c : cases) {
    EXPECT_EQ(read_late_cards(d, c.text), c.message) << c.what;
    // Needed after a failed read as well, because read_late_cards allocates the arrays before it
    // reads the first card.
    RELEASE_MODEL_ARRAYS();
  }
}

}  // namespace
}  // namespace tv
