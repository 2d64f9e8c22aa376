// graph.npt: the output-variable list read to its fields, the splitting of
// its names into short names, units and underscored names, and the input
// flags derived after it from the control-file values.
#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <string>

#include "common/errors.h"
#include "common/kinetic_options.h"
#include "common/model_arrays.h"
#include "common/named_views.h"
#include "common/option_flags.h"
#include "common/output_names.h"
#include "common/run_state.h"
#include "common/state_layout.h"
#include "common/unit_numbers.h"
#include "common/units.h"
#include "dimension_tuple.h"
#include "input/cards.h"
#include "output/release_model_arrays.h"
#include "test_support.h"

namespace tv {
namespace {

using testing::DimensionTuple;

// The full path, because the tests work in a scratch directory and copy the list there under the
// name that the reader opens.
const std::string FIXTURE = std::string(TV_FIXTURES_DIR) + "/graph.npt";

// Each test builds the arrays, puts a graph.npt in the scratch directory, calls read() and then
// checks the program's global state. The order matters: the reader fills arrays that build() must
// have allocated.
class GraphFile : public ::testing::Test {
 protected:
  // All group counts 0 (22 state variables), two epiphyton groups, one macrophyte group.
  void build(int32_t nwb = 1) {
    // Dimensions come first, as the state layout is computed from the group counts and the arrays
    // are sized after that. The named views are set last, once the arrays exist.
    DimensionTuple d;
    d.waterbodies = nwb;
    d.branches = nwb;
    d.segments = 4;
    d.layers = 2;
    d.epiphyton = 2;
    d.macrophyte = 1;
    testing::set_dimensions(d);
    COMPUTE_STATE_LAYOUT();
    allocate_model_arrays();
    ASSOCIATE_NAMED_VIEWS();
  }
  // Turns an InputError into its message and gives an empty string on success, so a test can
  // compare either outcome with EXPECT_EQ. Another kind of exception passes through and fails the
  // test.
  static std::string read() {
    try {
      READ_GRAPH_FILE();
    } catch (const InputError& e) {
      return e.message();
    }
    return "";
  }
  // Runs also when an ASSERT ends a test early. The flag test has already released its arrays by
  // then, so the release must accept a second call in a row.
  void TearDown() override {
    units::close_all();
    RELEASE_MODEL_ARRAYS();
  }
  // Constructed before the test body and destroyed after TearDown, so the units are closed before
  // the directory goes.
  tv::testing::ScratchDir dir_;
};

TEST_F(GraphFile, FixtureReadsToItsFields) {
  build();
  std::filesystem::copy_file(FIXTURE, "graph.npt");
  ASSERT_EQ(read(), "");
  EXPECT_FALSE(units::is_open(GRAPH_FILE_UNIT));
  // Hydrodynamic lines: formats left-adjusted, reals by the control-file rules.
  EXPECT_EQ(HYDRO_LONG_NAME(1).trimmed(), "Horizontal velocity, m/s");
  // str() keeps the padding, so these comparisons check that the text starts in the first column
  // and is filled with blanks to nine characters.
  EXPECT_EQ(HYDRO_OUTPUT_FORMAT(1).str(), "F10.3    ");
  EXPECT_EQ(HYDRO_OUTPUT_FORMAT(2).str(), "ES10.2   ");
  EXPECT_EQ(HYDRO_OUTPUT_FORMAT(3).str(), "F8.2     ");
  EXPECT_EQ(HYDRO_OUTPUT_MULTIPLIER(1), 1.0);
  EXPECT_EQ(HYDRO_OUTPUT_REAL_2(1), 0.0);
  EXPECT_EQ(HYDRO_OUTPUT_REAL_3(1), 2.0);
  EXPECT_TRUE(HYDRO_OUTPUT_LINE_SWITCH(1) == "      ON");
  EXPECT_EQ(HYDRO_OUTPUT_MULTIPLIER(2), 86400.0);  // a whole number without a decimal point
  EXPECT_TRUE(HYDRO_OUTPUT_LINE_SWITCH(2) == "     OFF");
  EXPECT_EQ(HYDRO_OUTPUT_MULTIPLIER(5), 1.0e-3);
  EXPECT_EQ(HYDRO_LONG_NAME(15).trimmed(), "Turbulent kinetic energy, m^2/s^2");
  // State-variable and derived formats stay as read.
  EXPECT_EQ(CONSTITUENT_OUTPUT_FORMAT(12).str(), "  (F10.3)");
  // Compared with its trailing blanks, as variable 12 above is with its leading ones: these
  // formats are not shifted, unlike the hydrodynamic ones.
  EXPECT_EQ(CONSTITUENT_OUTPUT_FORMAT(22).str(), "(F10.4)  ");
  EXPECT_EQ(CONSTITUENT_OUTPUT_MULTIPLIER(22), 1.0);
  EXPECT_TRUE(CONSTITUENT_OUTPUT_LINE_SWITCH(22) == "      ON");
  EXPECT_EQ(DERIVED_LONG_NAME(23).trimmed(), "CO3, g/m^3");
  EXPECT_EQ(DERIVED_OUTPUT_FORMAT(23).str(), "(F10.3)  ");
  EXPECT_EQ(DERIVED_OUTPUT_MULTIPLIER(23), 1.0);
  // The work positions keep the values of the last names split.
  EXPECT_EQ(NAME_UNITS_START, 16);  // "RPOM nitrogen, g/m^3"
  // The column of the comma in the last derived name.
  EXPECT_EQ(NAME_UNITS_END, 4);     // "CO3, g/m^3"
}

// The unit starts two columns after the comma and the short name keeps at most 19 columns. The
// cases put the comma at and around the edges of the 43-column name, where one of the parts
// becomes empty or is cut.
TEST_F(GraphFile, NamesSplitIntoShortNamesUnitsAndUnderscoredNames) {
  build();
  std::filesystem::copy_file(FIXTURE, "graph.npt");
  ASSERT_EQ(read(), "");
  struct Case {
    int j;
    const char* what;
    std::string short_name, unit, underscored, mass_unit, output_unit;
  };
  // Underscores go wherever the long name has a blank before the column just
  // before the comma, also beyond the 19 columns that the short name keeps.
  const std::string refractory = "Refractory_particul   _       _      _";
  // The first 19 columns are the short name with its blank underscored. Beyond them the letters
  // are dropped but the blanks of the long name still leave underscores, here in columns 23, 31
  // and 38.
  const Case cases[] = {
      {10, "name, comma, blank and unit", "Depth", "m", "Depth", "", "m"},
      {12, "two words and a unit in mg", "Dissolved oxygen", "mg/l", "Dissolved_oxygen", "g", "g/m^3"},
      {2, "a unit in g/ is printed as read", "Phosphate", "g/m^3", "Phosphate", "g", "g/m^3"},
      {19, "a six-character unit in mg", "LDOM nitrogen", "mg/m^3", "LDOM_nitrogen", "g", "g/m^3"},
      {14, "any other unit: no mass unit", "Alkalinity", "meq/l", "Alkalinity", "", "meq/l"},
      {1, "a name longer than the 19 columns of the short name", "Total dissolved sol", "g/m^3",
       "Total_dissolved_sol", "g", "g/m^3"},
      {6, "a blank beyond the short name still becomes an underscore", "Particulate biogeni", "g/m^3",
       "Particulate_biogeni _", "g", "g/m^3"},
      {9, "no comma: no short name, the unit from column 2", "", "racer", "", "", "racer"},
      {17, "a comma in column 1", "", "m", "", "", "m"},
      {16, "a comma in column 41: the unit is column 43", "Refractory particul", "g", refractory, "", "g"},
      {20, "a unit that runs to column 43 keeps its first character", "Labile POM nitrogen", "g",
       "Labile_POM_nitrogen_  _   _    _", "", "g"},
      {11, "a comma in column 42 leaves no column for a unit", "Refractory particul", "", refractory, "", ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    EXPECT_EQ(CONSTITUENT_SHORT_NAME(c.j).trimmed(), c.short_name);
    EXPECT_EQ(CONSTITUENT_UNIT(c.j).trimmed(), c.unit);
    EXPECT_EQ(CONSTITUENT_NAME_UNDERSCORED(c.j).trimmed(), c.underscored);
    // Only units that begin with mg or g/ give the mass unit g. A bare g, as in variables 16 and
    // 20, gives none.
    EXPECT_EQ(CONSTITUENT_MASS_UNIT(c.j).trimmed(), c.mass_unit);
    // Units in mg are printed as g/m^3, both mg/l and mg/m^3; the others are printed as read.
    EXPECT_EQ(CONSTITUENT_OUTPUT_UNIT(c.j).trimmed(), c.output_unit);
  }
  // A comma in column 43: no unit either.
  EXPECT_TRUE(CONSTITUENT_UNIT(15).blank());
  EXPECT_TRUE(CONSTITUENT_OUTPUT_UNIT(15).blank());
  // The missing unit does not affect the short name, which is still cut at 19 columns.
  EXPECT_EQ(CONSTITUENT_SHORT_NAME(15).trimmed(), "Refractory particul");
  struct DerivedCase {
    int d;
    const char* what;
    std::string underscored;
  };
  // Derived names are cut before the comma but never to fewer than 4 columns, and in these short
  // ones only columns 1-3 are examined for blanks. So "DO, g/m^3" keeps "DO, ", whose last blank
  // stays a blank and is trimmed off in the comparison.
  const DerivedCase derived[] = {
      {12, "name cut before its comma", "Total_phosphorus"},
      {18, "every blank of a long name", "Total_inorganic_suspended_solids"},
      {14, "the column before the comma is examined too when it is not the last", "Chlorophyll_a"},
      {20, "no comma: the first 4 columns, blanks among the first 3 underscored", "pH_"},
      {21, "a comma before column 5: still 4 columns, the comma among them", "DO,"},
      {23, "a comma in column 4", "CO3,"},
  };
  for (const DerivedCase& c : derived) {
    SCOPED_TRACE(c.what);
    EXPECT_EQ(DERIVED_NAME_UNDERSCORED(c.d).trimmed(), c.underscored);
  }
}

TEST_F(GraphFile, MissingShortOrMalformedListsAreInputErrors) {
  const std::string fixture = tv::testing::read_file(FIXTURE);
  // One build serves all three reads; each failure ends in an exception and the next read starts
  // again from the top of the file.
  build();
  // No graph.npt has been written yet. The message has no line or columns, since nothing was read.
  EXPECT_EQ(read(), "Input error in graph.npt, HYDRO_LONG_NAME: the file cannot be opened");

  tv::testing::write_file("graph.npt", fixture.substr(0, fixture.rfind('\n', fixture.size() - 2) + 1));
  EXPECT_EQ(read(),
            "Input error in graph.npt, line 67, columns 1-43, DERIVED_LONG_NAME: the file ends before this value \"\"");
  // The unit must be closed after a failed read too, as the next read opens the file again.
  EXPECT_FALSE(units::is_open(GRAPH_FILE_UNIT));

  std::string letters = fixture;
  const std::size_t at = letters.find("Ammonium, mg/l");
  // The name starts in column 1, so offset 53 is column 54, the first of the multiplier's eight.
  // Eight characters replace eight, which leaves the rest of the line in place.
  letters.replace(at + 53, 8, "     1.x");
  tv::testing::write_file("graph.npt", letters);
  EXPECT_EQ(read(),
            "Input error in graph.npt, line 23, columns 54-61, CONSTITUENT_OUTPUT_MULTIPLIER: not a number "
            "\"     1.x\"");
}

// The flags derived from the control-file values: each case sets values for
// one waterbody, reads the list and checks the flags.
struct FlagCase {
  const char* what;
  // Called after build(), because it writes into the allocated arrays, and before the read that
  // derives the flags from them.
  std::function<void()> set;
  std::function<void()> check;
};

TEST_F(GraphFile, InitialConditionAndMacrophyteFlags) {
  const FlagCase cases[] = {
      {"a temperature between -1 and 0 selects nothing", [] { INITIAL_TEMPERATURE(1) = -0.5; },
       [] {
         // The three choices are 0 or above, exactly -1, and below -1; -0.5 falls between them, so
         // no flag is set and no profile file is asked for.
         EXPECT_FALSE(TEMPERATURE_INITIAL_UNIFORM(1));
         EXPECT_FALSE(TEMPERATURE_INITIAL_VERTICAL_PROFILE(1));
         EXPECT_FALSE(TEMPERATURE_INITIAL_LONGITUDINAL_PROFILE(1));
         EXPECT_FALSE(VERTICAL_PROFILE_FILE_ON(1));
         EXPECT_FALSE(LONGITUDINAL_PROFILE_FILE_ON(1));
       }},
      {"a temperature of 0 is a uniform value", [] { INITIAL_TEMPERATURE(1) = 0.0; },
       [] {
         EXPECT_TRUE(TEMPERATURE_INITIAL_UNIFORM(1));
         EXPECT_FALSE(VERTICAL_PROFILE_FILE_ON(1));
       }},
      {"a temperature of -1 asks for the vertical-profile file, without constituents",
       [] { INITIAL_TEMPERATURE(1) = -1.0; },
       [] {
         // The temperature alone raises the file flag: the constituents word is blank in this
         // case.
         EXPECT_TRUE(TEMPERATURE_INITIAL_VERTICAL_PROFILE(1));
         EXPECT_TRUE(VERTICAL_PROFILE_FILE_ON(1));
         EXPECT_FALSE(LONGITUDINAL_PROFILE_FILE_ON(1));
         EXPECT_FALSE(CONSTITUENTS_ON);
       }},
      {"a temperature below -1 asks for the longitudinal-profile file", [] { INITIAL_TEMPERATURE(1) = -1.5; },
       [] {
         EXPECT_TRUE(TEMPERATURE_INITIAL_LONGITUDINAL_PROFILE(1));
         EXPECT_TRUE(LONGITUDINAL_PROFILE_FILE_ON(1));
         EXPECT_FALSE(VERTICAL_PROFILE_FILE_ON(1));
       }},
      {"a state variable switched off with 2.0 is uniform; with -1 it has no profile flag",
       [] {
         // The word counts only when it is right-justified in its eight columns, so the blanks
         // before ON are part of the value.
         CONSTITUENTS_WORD = "      ON";
         CONSTITUENT_ACTIVE_KEYWORD(2) = "     OFF";
         INITIAL_CONCENTRATION(2, 1) = 2.0;
         INITIAL_CONCENTRATION(3, 1) = -1.0;  // switch blank: off
       },
       [] {
         EXPECT_TRUE(CONSTITUENTS_ON);
         // The uniform flag follows from the value alone, while a profile flag also needs the
         // variable's own switch; that is why variable 3 at -1 gets no flag and asks for no file.
         EXPECT_TRUE(CONSTITUENT_INITIAL_UNIFORM(2, 1));
         EXPECT_FALSE(CONSTITUENT_INITIAL_UNIFORM(3, 1));
         EXPECT_FALSE(CONSTITUENT_INITIAL_VERTICAL_PROFILE(3, 1));
         EXPECT_FALSE(VERTICAL_PROFILE_FILE_ON(1));
       }},
      {"an active state variable at -1 or below asks for the profile files",
       [] {
         CONSTITUENTS_WORD = "      ON";
         CONSTITUENT_ACTIVE_KEYWORD(4) = "      ON";
         CONSTITUENT_ACTIVE_KEYWORD(5) = "      ON";
         INITIAL_CONCENTRATION(4, 1) = -1.0;
         INITIAL_CONCENTRATION(5, 1) = -7.0;
       },
       [] {
         EXPECT_TRUE(CONSTITUENT_INITIAL_VERTICAL_PROFILE(4, 1));
         EXPECT_FALSE(CONSTITUENT_INITIAL_UNIFORM(4, 1));
         EXPECT_TRUE(CONSTITUENT_INITIAL_LONGITUDINAL_PROFILE(5, 1));
         // The file flags are per waterbody, and one active variable is enough: variable 4 at -1
         // raises the vertical one and variable 5 at -7 the longitudinal one.
         EXPECT_TRUE(VERTICAL_PROFILE_FILE_ON(1));
         EXPECT_TRUE(LONGITUDINAL_PROFILE_FILE_ON(1));
       }},
      {"sediment and epiphyton flags need their switch",
       [] {
         CONSTITUENTS_WORD = "      ON";
         SEDIMENT_SWITCH(1) = "      ON";
         INITIAL_SEDIMENT(1) = -1.0;
         EPIPHYTON_SWITCH(1, 1) = "ON";  // left-justified: off
         INITIAL_EPIPHYTON(1, 1) = -3.0;
         EPIPHYTON_SWITCH(1, 2) = "      ON";
         INITIAL_EPIPHYTON(1, 2) = -3.0;
       },
       [] {
         EXPECT_TRUE(SEDIMENT_INITIAL_VERTICAL_PROFILE(1));
         EXPECT_FALSE(SEDIMENT_INITIAL_UNIFORM(1));
         EXPECT_FALSE(EPIPHYTON_INITIAL_LONGITUDINAL_PROFILE(1, 1));
         EXPECT_TRUE(EPIPHYTON_INITIAL_LONGITUDINAL_PROFILE(1, 2));
         // Sediment at -1 raises this flag, and the second epiphyton group at -3 raises the
         // longitudinal one. The first group has the same value but does not count.
         EXPECT_TRUE(VERTICAL_PROFILE_FILE_ON(1));
         EXPECT_TRUE(LONGITUDINAL_PROFILE_FILE_ON(1));
       }},
      {"with constituents off the constituent, sediment and epiphyton flags stay false",
       [] {
         // Without the six leading blanks this word leaves the constituents off.
         CONSTITUENTS_WORD = "ON";
         SEDIMENT_SWITCH(1) = "      ON";
         INITIAL_SEDIMENT(1) = -1.0;
         CONSTITUENT_ACTIVE_KEYWORD(4) = "      ON";
         INITIAL_CONCENTRATION(4, 1) = -1.0;
         INITIAL_CONCENTRATION(6, 1) = 1.0;
       },
       [] {
         EXPECT_FALSE(CONSTITUENTS_ON);
         EXPECT_FALSE(SEDIMENT_INITIAL_VERTICAL_PROFILE(1));
         EXPECT_FALSE(CONSTITUENT_INITIAL_VERTICAL_PROFILE(4, 1));
         // The uniform flag does not need the variable's own switch, but it does need the
         // constituents to be on: 1.0 sets nothing here.
         EXPECT_FALSE(CONSTITUENT_INITIAL_UNIFORM(6, 1));
         EXPECT_FALSE(VERTICAL_PROFILE_FILE_ON(1));
       }},
      {"with constituents off a macrophyte switch ON leaves the group off",
       [] {
         // Macrophyte switches are three characters wide, so ON takes one leading blank here and
         // not six.
         MACROPHYTE_SWITCH(1, 1) = " ON";
         MACROPHYTE_OUTPUT_SWITCH(1, 1) = " ON";
       },
       [] {
         EXPECT_FALSE(MACROPHYTE_GROUP_ON(1, 1));
         EXPECT_FALSE(MACROPHYTE_OUTPUT_ON(1, 1));
         EXPECT_FALSE(MACROPHYTES_ON);
       }},
      {"with constituents on a macrophyte group is computed and printed",
       [] {
         CONSTITUENTS_WORD = "      ON";
         MACROPHYTE_SWITCH(1, 1) = " ON";
         MACROPHYTE_OUTPUT_SWITCH(1, 1) = " ON";
       },
       [] {
         EXPECT_TRUE(MACROPHYTE_GROUP_ON(1, 1));
         EXPECT_TRUE(MACROPHYTE_OUTPUT_ON(1, 1));
         EXPECT_TRUE(MACROPHYTES_ON);
       }},
      {"a printed group must be computed",
       [] {
         CONSTITUENTS_WORD = "      ON";
         MACROPHYTE_OUTPUT_SWITCH(1, 1) = " ON";
       },
       [] {
         EXPECT_FALSE(MACROPHYTE_GROUP_ON(1, 1));
         // The output switch is on, but the group's own switch was not set, and output is only on
         // for a group that is computed.
         EXPECT_FALSE(MACROPHYTE_OUTPUT_ON(1, 1));
       }},
      {"an earlier run's macrophytes do not carry over",
       [] {
         // A global flag that neither build() nor the release is relied on to clear. With no group
         // switched on, the read itself must set it back to false.
         MACROPHYTES_ON = true;
         CONSTITUENTS_WORD = "      ON";
       },
       [] { EXPECT_FALSE(MACROPHYTES_ON); }},
  };
  for (const FlagCase& c : cases) {
    SCOPED_TRACE(c.what);
    build();
    // The copy from the case before is still in the directory, and copy_file would fail on it
    // without this option.
    std::filesystem::copy_file(FIXTURE, "graph.npt", std::filesystem::copy_options::overwrite_existing);
    // The word is a global, so an ON from the case before would carry over. This and the
    // temperature below are set before c.set(), which may replace them.
    CONSTITUENTS_WORD = Text<8>();
    // A value above 0 is uniform, so a profile-file flag can only come from what the case sets.
    INITIAL_TEMPERATURE(1) = 10.0;
    c.set();
    ASSERT_EQ(read(), "");
    c.check();
    // The next build() allocates again, so each case starts from new arrays. If the ASSERT above
    // ends the test first, TearDown releases them.
    RELEASE_MODEL_ARRAYS();
  }
}

}  // namespace
}  // namespace tv
