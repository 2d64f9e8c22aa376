// The option words become switches by whole 8-character comparison: only the
// right-justified upper-case word sets its flag, per entity, and a word that
// matches nothing gives the default of its test. One table of cases per kind
// of switch.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "common/control_scalars.h"
#include "common/kinetic_options.h"
#include "common/option_flags.h"
#include "setup/setup_fixture.h"
#include "setup/setup_phases.h"

namespace tv {
namespace {

using Word = Text<8>;

struct Row {
  const char* flag;
  std::function<void(const Word&)> plant;  // the word of the last entity
  std::function<bool()> flag_of_last;
  std::function<bool()> flag_of_first;  // an entity left blank; null for run-wide flags
};

// Per-entity rows plant the word on the last entity (2) and check that the
// first one, left blank, keeps its default.
#define ENTITY(FLAG, WORD) \
  Row { #FLAG, [](const Word& w) { WORD(2) = w; }, [] { return bool(FLAG(2)); }, [] { return bool(FLAG(1)); } }
#define ENTITY2(FLAG, WORD, FIRST)                                                                       \
  Row {                                                                                                  \
    #FLAG, [](const Word& w) { WORD(FIRST, 2) = w; }, [] { return bool(FLAG(FIRST, 2)); },                \
        [] { return bool(FLAG(FIRST, 1)); }                                                              \
  }
#define GROUP(FLAG, WORD) \
  Row { #FLAG, [](const Word& w) { WORD(1, 2) = w; }, [] { return bool(FLAG(1, 2)); }, [] { return bool(FLAG(1, 1)); } }
#define RUN(FLAG, WORD) \
  Row { #FLAG, [](const Word& w) { WORD = w; }, [] { return bool(FLAG); }, nullptr }

class OptionWords : public testing::SetupTest {
 protected:
  void SetUp() override {
    testing::DimensionTuple d;
    d.waterbodies = 2;
    d.branches = 2;
    d.segments = 12;
    d.layers = 4;
    d.tributaries = 2;
    d.structmax = 2;
    d.withdrawals = 2;
    d.gates = d.spillways = d.pipes = d.pumps = 2;
    d.suspended_solids = 2;
    d.algal = 2;
    d.epiphyton = 2;
    d.cbod = 2;
    d.zooplankton = 1;
    d.datesmax = 1;
    build(d);
    branches({{2, 5}, {8, 10}});
    waterbodies({{1, 1}, {2, 2}});
    BRANCH_STRUCTURE_COUNT(2) = 1;
    RESTART_OUTPUT_WORD = WITHDRAWAL_OUTPUT_WORD = TIME_SERIES_OUTPUT_WORD = LIMITING_FACTOR_OUTPUT_WORD = Word();
  }

  // Plant each word in turn and decode; the flag of the last entity must be
  // `expected` for it and the first entity must keep `first`.
  void check(const std::vector<Row>& rows, const std::vector<std::pair<std::string, bool>>& words, bool first,
             const std::function<void()>& decode) {
    for (const Row& row : rows)
      for (const auto& [word, expected] : words) {
        row.plant(Word(word));
        decode();
        EXPECT_EQ(row.flag_of_last(), expected) << row.flag << " with \"" << word << "\"";
        if (row.flag_of_first) {
          EXPECT_EQ(row.flag_of_first(), first) << row.flag << " of a blank entity";
        }
        row.plant(Word());
      }
  }
};

const std::vector<std::pair<std::string, bool>> ON_WORDS = {
    {"      ON", true}, {"ON      ", false}, {"      on", false}, {"     ON ", false}, {"        ", false}};

TEST_F(OptionWords, on_switches) {
  const std::vector<Row> rows = {
      ENTITY(VOLUME_BALANCE_ON, VOLUME_BALANCE_SWITCH),
      ENTITY(INFLOW_DENSITY_PLACEMENT, INFLOW_DENSITY_PLACEMENT_SWITCH),
      ENTITY(EVAPORATION_ON, EVAPORATION_SWITCH),
      ENTITY(ENERGY_BALANCE_ON, ENERGY_BALANCE_SWITCH),
      ENTITY(VIRTUAL_TEMP_WIND_FUNCTION_ON, VIRTUAL_TEMP_WIND_FUNCTION_SWITCH),
      ENTITY(PRECIPITATION_ON, PRECIPITATION_SWITCH),
      RUN(RESTART_OUTPUT_ON, RESTART_OUTPUT_WORD),
      ENTITY(TRIBUTARY_INTERPOLATE, TRIBUTARY_INTERPOLATION_SWITCH),
      ENTITY(DISTRIBUTED_TRIBUTARY_INTERPOLATE, DISTRIBUTED_TRIBUTARY_INTERPOLATION_SWITCH),
      ENTITY(HEAD_INTERPOLATE, HEAD_INTERPOLATION_SWITCH),
      ENTITY(BRANCH_INFLOW_INTERPOLATE, BRANCH_INFLOW_INTERPOLATION_SWITCH),
      ENTITY2(STRUCTURE_INTERPOLATE, STRUCTURE_INTERPOLATION_SWITCH, 1),
      ENTITY(WITHDRAWAL_INTERPOLATE, WITHDRAWAL_INTERPOLATION_SWITCH),
      ENTITY(METEOROLOGY_INTERPOLATE, METEOROLOGY_INTERPOLATION_SWITCH),
      RUN(WITHDRAWAL_OUTPUT_ON, WITHDRAWAL_OUTPUT_WORD),
      ENTITY(CELERITY_LIMIT_ON, CELERITY_LIMIT_SWITCH),
      ENTITY(VISCOSITY_LIMIT_ON, VISCOSITY_LIMIT_SWITCH),
      ENTITY2(HYDRO_PRINT_ON, HYDRO_OUTPUT_SWITCH, 7),
      Row{"LIMITING_TIMESTEP_PRINT_ON", [](const Word& w) { HYDRO_OUTPUT_SWITCH(1, 2) = w; },
          [] { return bool(LIMITING_TIMESTEP_PRINT_ON(2)); }, [] { return bool(LIMITING_TIMESTEP_PRINT_ON(1)); }},
      ENTITY(WIND_FETCH_ON, WIND_FETCH_SWITCH),
      ENTITY(SCREEN_OUTPUT_ON, SCREEN_OUTPUT_SWITCH),
      ENTITY(SNAPSHOT_OUTPUT_ON, SNAPSHOT_OUTPUT_SWITCH),
      ENTITY(CONTOUR_OUTPUT_ON, CONTOUR_OUTPUT_SWITCH),
      ENTITY(VECTOR_PLOT_OUTPUT_ON, VECTOR_PLOT_OUTPUT_SWITCH),
      ENTITY(PROFILE_OUTPUT_ON, PROFILE_OUTPUT_SWITCH),
      ENTITY(SPREADSHEET_OUTPUT_ON, SPREADSHEET_OUTPUT_SWITCH),
      RUN(TIME_SERIES_OUTPUT_ON, TIME_SERIES_OUTPUT_WORD),
      ENTITY(SW_FROM_FILE, SW_FROM_FILE_SWITCH),
      ENTITY(ICE_COMPUTATION_ON, ICE_COMPUTATION_SWITCH),
      ENTITY(DISTRIBUTED_TRIBUTARY_ON, DISTRIBUTED_TRIBUTARY_SWITCH),
      ENTITY(EXTINCTION_INTERPOLATE, EXTINCTION_INTERPOLATION_SWITCH),
      ENTITY(EXTINCTION_FROM_FILE, EXTINCTION_FROM_FILE_SWITCH),
  };
  check(rows, ON_WORDS, false, DECODE_OPTION_WORDS);
}

// The limiting-time-step lines follow the first hydrodynamic output word only;
// an outlet slot beyond the branch's listed outlets has no word of its own.
TEST_F(OptionWords, first_hydrodynamic_word_and_unlisted_outlets) {
  for (int32_t n = 2; n <= 15; ++n) HYDRO_OUTPUT_SWITCH(n, 1) = "      ON";
  STRUCTURE_INTERPOLATION_SWITCH(2, 2) = "      ON";  // branch 2 lists one outlet
  DECODE_OPTION_WORDS();
  EXPECT_FALSE(LIMITING_TIMESTEP_PRINT_ON(1));
  EXPECT_TRUE(HYDRO_PRINT_ON(15, 1));
  EXPECT_FALSE(STRUCTURE_INTERPOLATE(2, 2));
}

TEST_F(OptionWords, off_switches) {
  const std::vector<Row> rows = {
      ENTITY(INFLOW_OFF, INFLOW_SWITCH),
      ENTITY(OUTFLOW_OFF, OUTFLOW_SWITCH),
      ENTITY(HEAT_EXCHANGE_OFF, HEAT_EXCHANGE_SWITCH),
      ENTITY(WIND_OFF, WIND_SWITCH),
  };
  check(rows, {{"     OFF", true}, {"      ON", false}, {"OFF     ", false}, {"     off", false}}, false,
        DECODE_OPTION_WORDS);
}

TEST_F(OptionWords, keyword_choices) {
  struct Keyword {
    std::vector<Row> rows;
    std::string literal;
  };
  const std::vector<Keyword> keywords = {
      {{ENTITY(TRIBUTARY_SPECIFY_PLACEMENT, TRIBUTARY_PLACEMENT_OPTION)}, " SPECIFY"},
      {{ENTITY(TRIBUTARY_DENSITY_PLACEMENT, TRIBUTARY_PLACEMENT_OPTION)}, " DENSITY"},
      {{ENTITY(IMPLICIT_VERTICAL_VISCOSITY, VERTICAL_VISCOSITY_SOLUTION)}, "     IMP"},
      {{ENTITY(UPWIND, TRANSPORT_SCHEME)}, "  UPWIND"},
      {{ENTITY(ULTIMATE, TRANSPORT_SCHEME)}, "ULTIMATE"},
      {{ENTITY(TERM, HEAT_EXCHANGE_METHOD)}, "    TERM"},
      {{ENTITY(MANN, FRICTION_TYPE)}, "    MANN"},
      {{ENTITY(TRAP, GEOMETRY_OPTION)}, "    TRAP"},
  };
  for (const Keyword& k : keywords) {
    std::string left = k.literal.substr(k.literal.find_first_not_of(' '));
    left.resize(8, ' ');
    std::string lower = k.literal;
    for (char& ch : lower) ch = static_cast<char>(std::tolower(static_cast<unsigned char>(ch)));
    std::vector<std::pair<std::string, bool>> words = {{k.literal, true}, {lower, false}, {"      ON", false}};
    if (left != k.literal) words.push_back({left, false});
    check(k.rows, words, false, DECODE_OPTION_WORDS);
  }

  // Position words: a structure is lateral unless it is placed "    DOWN"; a
  // blank word makes it lateral.
  const std::vector<Row> positions = {
      ENTITY(SPILLWAY_LATERAL, SPILLWAY_POSITION),
      ENTITY(PUMP_LATERAL, PUMP_POSITION),
      ENTITY(GATE_LATERAL, GATE_POSITION),
      ENTITY(PIPE_LATERAL, PIPE_POSITION),
  };
  check(positions, {{"    DOWN", false}, {"        ", true}, {"DOWN    ", true}, {"    down", true}}, true,
        DECODE_OPTION_WORDS);
}

TEST_F(OptionWords, a_transport_word_of_neither_kind_selects_neither_scheme) {
  TRANSPORT_SCHEME(1) = "QUICKEST";
  TRANSPORT_SCHEME(2) = " UPWIND ";
  DECODE_OPTION_WORDS();
  for (int32_t jw : {1, 2}) {
    EXPECT_FALSE(UPWIND(jw));
    EXPECT_FALSE(ULTIMATE(jw));
  }
}

// The placement entries of the structures have no word in the control file.
TEST_F(OptionWords, structure_placement_entries_start_false) {
  for (int64_t j = 1; j <= TRIBUTARY_PLACEMENT_OPTION.size(); ++j) TRIBUTARY_PLACEMENT_OPTION(j) = " SPECIFY";
  DECODE_OPTION_WORDS();
  EXPECT_TRUE(TRIBUTARY_SPECIFY_PLACEMENT(1));
  EXPECT_TRUE(TRIBUTARY_SPECIFY_PLACEMENT(2));
  for (int64_t j = 3; j <= TRIBUTARY_SPECIFY_PLACEMENT.size(); ++j) EXPECT_FALSE(TRIBUTARY_SPECIFY_PLACEMENT(j));
}

TEST_F(OptionWords, constituent_gated_switches) {
  const std::vector<Row> rows = {
      GROUP(EPIPHYTON_ON, EPIPHYTON_SWITCH),
      ENTITY(MASS_BALANCE_ON, MASS_BALANCE_SWITCH),
      RUN(DO_ON, CONSTITUENT_ACTIVE_KEYWORD(DO_INDEX)),
      ENTITY(SEDIMENT_ON, SEDIMENT_SWITCH),
      RUN(ZOOPLANKTON_ON, CONSTITUENT_ACTIVE_KEYWORD(ZOOPLANKTON_FIRST_INDEX)),
      ENTITY(SOLIDS_RESUSPENSION_ON, SOLIDS_RESUSPENSION_SWITCH),
      Row{"DERIVED_CONSTITUENTS_ON", [](const Word& w) { DERIVED_OUTPUT_SWITCH(5, 2) = w; },
          [] { return DERIVED_CONSTITUENTS_ON; }, nullptr},
      Row{"CARBONATE_ON", [](const Word& w) { DERIVED_OUTPUT_SWITCH(20, 2) = w; },
          [] { return bool(CARBONATE_ON(2)); }, [] { return bool(CARBONATE_ON(1)); }},
  };
  CONSTITUENTS_ON = true;
  check(rows, ON_WORDS, false, DECODE_OPTION_WORDS);
  // Without constituents every one of them is off, whatever the words say.
  CONSTITUENTS_ON = false;
  check(rows, {{"      ON", false}}, false, DECODE_OPTION_WORDS);
}

// The switches whose conjunction has further terms.
TEST_F(OptionWords, constituent_gated_switches_with_further_terms) {
  CONSTITUENTS_ON = true;
  // Printing an epiphyton group or the sediment needs the group or the
  // sediment computed.
  EPIPHYTON_OUTPUT_SWITCH(1, 2) = "      ON";
  SEDIMENT_PRINT_SWITCH(1) = "      ON";
  DECODE_OPTION_WORDS();
  EXPECT_FALSE(EPIPHYTON_PRINT_ON(1, 2));
  EXPECT_FALSE(SEDIMENT_PRINT_ON(1));
  EPIPHYTON_SWITCH(1, 2) = "      ON";
  SEDIMENT_SWITCH(1) = "      ON";
  DECODE_OPTION_WORDS();
  EXPECT_TRUE(EPIPHYTON_PRINT_ON(1, 2));
  EXPECT_FALSE(EPIPHYTON_PRINT_ON(1, 1));
  EXPECT_TRUE(SEDIMENT_PRINT_ON(1));

  // A water type counts only with dissolved solids simulated.
  WATER_TYPE(1) = "    SALT";
  WATER_TYPE(2) = "   FRESH";
  DECODE_OPTION_WORDS();
  EXPECT_FALSE(SALT(1));
  EXPECT_FALSE(FRESH(1));
  EXPECT_FALSE(FRESH(2));
  CONSTITUENT_ACTIVE_KEYWORD(DISSOLVED_SOLIDS_INDEX) = "      ON";
  DECODE_OPTION_WORDS();
  EXPECT_TRUE(SALT(1));
  EXPECT_FALSE(FRESH(1));
  EXPECT_TRUE(FRESH(2));
  EXPECT_FALSE(SALT(2));

  // Detailed ice only where ice is computed.
  ICE_METHOD(1) = "  DETAIL";
  ICE_METHOD(2) = "  DETAIL";
  ICE_COMPUTATION_SWITCH(2) = "      ON";
  DECODE_OPTION_WORDS();
  EXPECT_FALSE(DETAILED_ICE(1));
  EXPECT_TRUE(DETAILED_ICE(2));
}

TEST_F(OptionWords, no_zooplankton_group_no_zooplankton) {
  testing::DimensionTuple d;
  d.waterbodies = 1;
  d.branches = 1;
  d.segments = 4;
  d.layers = 3;
  TearDown();
  build(d);
  CONSTITUENTS_ON = true;
  // Without groups the zooplankton position is the next variable's.
  for (int32_t jc = 1; jc <= NCONSTITUENTS; ++jc) CONSTITUENT_ACTIVE_KEYWORD(jc) = "      ON";
  DECODE_OPTION_WORDS();
  EXPECT_FALSE(ZOOPLANKTON_ON);
  EXPECT_TRUE(DO_ON);
}

// Each zooplankton group is simulated by its own word; zooplankton are on
// when any group is.
TEST_F(OptionWords, each_zooplankton_group_by_its_own_word) {
  testing::DimensionTuple d;
  d.waterbodies = 1;
  d.branches = 1;
  d.segments = 4;
  d.layers = 3;
  d.zooplankton = 2;
  TearDown();
  build(d);
  CONSTITUENTS_ON = true;
  for (int on = 0; on < 4; ++on) {
    const bool first = on & 1, second = on & 2;
    SCOPED_TRACE(on);
    CONSTITUENT_ACTIVE_KEYWORD(ZOOPLANKTON_FIRST_INDEX) = first ? "      ON" : "     OFF";
    CONSTITUENT_ACTIVE_KEYWORD(ZOOPLANKTON_FIRST_INDEX + 1) = second ? "      ON" : "     OFF";
    DECODE_OPTION_WORDS();
    EXPECT_EQ(bool(ZOOPLANKTON_GROUP_ON(1)), first);
    EXPECT_EQ(bool(ZOOPLANKTON_GROUP_ON(2)), second);
    EXPECT_EQ(ZOOPLANKTON_ON, first || second);
  }
}

TEST_F(OptionWords, constituent_block) {
  const std::vector<Row> rows = {
      ENTITY(FLUX_OUTPUT_ON, FLUX_OUTPUT_SWITCH),
      ENTITY2(CONSTITUENT_PRINT_ON, CONSTITUENT_OUTPUT_SWITCH, 4),
      ENTITY2(DERIVED_PRINT_ON, DERIVED_OUTPUT_SWITCH, 9),
      RUN(SUSPENDED_SOLIDS_ON, CONSTITUENT_ACTIVE_KEYWORD(SUSPENDED_SOLIDS_LAST_INDEX)),
      RUN(KINETIC_RATES_ON, CONSTITUENT_ACTIVE_KEYWORD(NCONSTITUENTS)),
      Row{"ALGAL_GROUP_ON", [](const Word& w) { CONSTITUENT_ACTIVE_KEYWORD(ALGAE_FIRST_INDEX + 1) = w; },
          [] { return bool(ALGAL_GROUP_ON(2)); }, [] { return bool(ALGAL_GROUP_ON(1)); }},
      Row{"CBOD_GROUP_ON", [](const Word& w) { CONSTITUENT_ACTIVE_KEYWORD(CBOD_BLOCK_FIRST_INDEX + 1) = w; },
          [] { return bool(CBOD_GROUP_ON(2)); }, [] { return bool(CBOD_GROUP_ON(1)); }},
  };
  auto decode = [] {
    SET_START_VALUES();
    DECODE_CONSTITUENT_SWITCHES();
  };
  CONSTITUENTS_ON = true;
  check(rows, ON_WORDS, false, decode);
  // Without constituents the block does not run and every group count is 0.
  CONSTITUENTS_ON = false;
  check(rows, {{"      ON", false}}, false, decode);
  EXPECT_EQ(NALGALGROUPS, 0);
  EXPECT_EQ(NCBODGROUPS, 0);
}

TEST_F(OptionWords, constituent_block_rules) {
  CONSTITUENTS_ON = true;
  // Only dissolved solids and a generic constituent: no kinetic rates.
  CONSTITUENT_ACTIVE_KEYWORD(DISSOLVED_SOLIDS_INDEX) = "      ON";
  SET_START_VALUES();
  DECODE_CONSTITUENT_SWITCHES();
  EXPECT_FALSE(KINETIC_RATES_ON);
  EXPECT_FALSE(SUSPENDED_SOLIDS_ON);
  // The limiting-factor tables need the group and the limiting-factor word.
  CONSTITUENT_ACTIVE_KEYWORD(ALGAE_FIRST_INDEX + 1) = "      ON";
  SET_START_VALUES();
  DECODE_CONSTITUENT_SWITCHES();
  EXPECT_TRUE(KINETIC_RATES_ON);
  EXPECT_TRUE(ALGAL_GROUP_ON(2));
  EXPECT_FALSE(ALGAL_LIMITATION_PRINT_ON(2));
  LIMITING_FACTOR_OUTPUT_WORD = "      ON";
  SET_START_VALUES();
  DECODE_CONSTITUENT_SWITCHES();
  EXPECT_TRUE(ALGAL_LIMITATION_PRINT_ON(2));
  EXPECT_FALSE(ALGAL_LIMITATION_PRINT_ON(1));
  // Any suspended-solids group, not only the first, switches them on.
  CONSTITUENT_ACTIVE_KEYWORD(SUSPENDED_SOLIDS_FIRST_INDEX + 1) = "      ON";
  SET_START_VALUES();
  DECODE_CONSTITUENT_SWITCHES();
  EXPECT_TRUE(SUSPENDED_SOLIDS_ON);
}

// Beside dissolved solids alone, the sediment or an epiphyton group of any
// waterbody needs the kinetic rates (the macrophytes too: a case test).
TEST_F(OptionWords, plants_and_sediment_need_the_kinetic_rates) {
  CONSTITUENTS_ON = true;
  CONSTITUENT_ACTIVE_KEYWORD(DISSOLVED_SOLIDS_INDEX) = "      ON";
  const std::vector<std::pair<const char*, std::function<void(bool)>>> rows = {
      {"SEDIMENT_ON", [](bool on) { SEDIMENT_ON(2) = on; }},
      {"EPIPHYTON_ON", [](bool on) { EPIPHYTON_ON(2, 2) = on; }},
  };
  for (const auto& [name, set] : rows) {
    SCOPED_TRACE(name);
    for (bool on : {false, true}) {
      set(on);
      SET_START_VALUES();
      DECODE_CONSTITUENT_SWITCHES();
      EXPECT_EQ(KINETIC_RATES_ON, on);
    }
    set(false);
  }
}

}  // namespace
}  // namespace tv
