// The snapshot biology block, the flux table with its kinetic-flux file and
// the withdrawal-output files of the hand-set fixture match golden files
// written by GNU Fortran (tests/fixtures/output/make_golden_flux.f90) byte for
// byte; the limiting letters, the value texts, the mixing's edge cases and
// the flux reset hold on small hand-set states.
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <sstream>

#include "common/clock.h"
#include "common/errors.h"
#include "common/units.h"
#include "output/finish_run.h"
#include "output/flux_files.h"
#include "output/output_files.h"
#include "output/release_model_arrays.h"
#include "output/snapshot_biology_tables.h"
#include "output/withdrawal_outflow_mixing.h"
#include "output/withdrawal_outputs.h"
#include "output_fixture.h"
#include "test_support.h"

namespace tv {
namespace {

using namespace tv::testing;

std::string golden(const std::string& name) { return read_file(std::string(TV_FIXTURES_DIR) + "/output/" + name); }

// The fixture's biology: sediments, two epiphyton groups, one macrophyte
// group whose segment 4 has its surface layer KTI below KT, one algal group.
void build_biology_fixture() {
  build_output_fixture(1, 5, 9, 1, 2, 1);
  KTI(4) = 3;
  SEDIMENT_PRINT_ON(1) = true;
  EPIPHYTON_PRINT_ON(1, 1) = EPIPHYTON_PRINT_ON(1, 2) = true;
  MACROPHYTE_OUTPUT_ON(1, 1) = true;
  ALGAL_LIMITATION_PRINT_ON(1) = true;
  for (int i = 1; i <= NSEGMENTS; ++i)
    for (int k = 2; k <= KBOT(i); ++k) {
      SED(k, i) = 1.5 * 1 + 0.25 * k + 0.125 * i;
      SEDP(k, i) = 1.5 * 2 + 0.25 * k + 0.125 * i;
      SEDN(k, i) = 1.5 * 3 + 0.25 * k + 0.125 * i;
      SEDC(k, i) = 1.5 * 4 + 0.25 * k + 0.125 * i;
      for (int g = 1; g <= 2; ++g) EPI(k, i, g) = 2.0 * g + 0.5 * k + 0.01 * i;
      MAC(k, i, 1) = 3.0 + 0.1 * k + 0.2 * i;
      MACROPHYTE_PHOSPHORUS_LIMIT(k, i, 1) = 0.6;
      MACROPHYTE_NITROGEN_LIMIT(k, i, 1) = 0.7;
      MACROPHYTE_CARBON_LIMIT(k, i, 1) = 0.8;
      for (int j = 1; j <= NLAYERS; ++j) {
        MACROPHYTE_COLUMN_CONCENTRATION(j, k, i, 1) = 0.5 * j + 0.1 * k + 0.01 * i;
        MACROPHYTE_LIGHT_LIMIT(j, k, i, 1) = 0.2 * j - 0.05 * k;
      }
      ALGAL_PHOSPHORUS_LIMITATION(k, i, 1) = 0.5 + 0.1 * k;
      ALGAL_NITROGEN_LIMITATION(k, i, 1) = 0.9 - 0.01 * i - 0.1 * 0;
      ALGAL_SILICA_LIMITATION(k, i, 1) = 0.75;
      ALGAL_LIGHT_LIMITATION(k, i, 1) = 1.0;
      for (int g = 1; g <= 2; ++g) {
        EPIPHYTON_PHOSPHORUS_LIMITATION(k, i, g) = 0.5 + 0.1 * k;
        EPIPHYTON_NITROGEN_LIMITATION(k, i, g) = 0.9 - 0.01 * i - 0.1 * g;
        EPIPHYTON_SILICA_LIMITATION(k, i, g) = 0.75;
        EPIPHYTON_LIGHT_LIMITATION(k, i, g) = 1.0;
      }
    }
}

// The biology tables alone, as the snapshot tables' call hands them on: a
// fresh page, the first printed position past segment 2.
SnapshotTableLayout biology_layout() {
  SnapshotTableLayout t;
  t.jday = JDAY;
  t.jw = 1;
  t.kt = WATERBODY_SURFACE_LAYER(1);
  t.deepest = SNAPSHOT_MAX_BOTTOM_LAYER(1);
  t.first = 2;
  t.count = SNAPSHOT_OUTPUT_SEGMENT_COUNT(1);
  t.segments = &SNAPSHOT_OUTPUT_SEGMENTS;
  return t;
}

TEST(FluxWithdrawalGolden, SnapshotBiologyBlockMatchesItsGoldenFile) {
  build_biology_fixture();
  SnapshotTableLayout t = biology_layout();
  PRINT_SNAPSHOT_BIOLOGY_TABLES(t);
  EXPECT_EQ(t.out, golden("biology.opt"));
  RELEASE_MODEL_ARRAYS();
}

// Each cell of one algal table holds a case: the tie goes to the earlier
// factor in the order P, N, S, L. (The epiphyton tables, off here, would
// write the same cell texts after it.)
TEST(FluxWithdrawalGolden, LimitingLetterGoesToTheFirstSmallestFactor) {
  build_biology_fixture();
  EPIPHYTON_PRINT_ON(1, 1) = EPIPHYTON_PRINT_ON(1, 2) = false;
  struct Cell {
    int k, seg;
    double p, n, s, l;
    const char* text;
  } cells[] = {
      {2, 3, 0.4, 0.4, 0.4, 0.4, " P  0.4000"},  // all four tie
      {3, 3, 0.5, 0.3, 0.6, 0.3, " N  0.3000"},  // nitrogen and light
      {4, 3, 0.5, 0.6, 0.2, 0.2, " S  0.2000"},  // silica and light
      {2, 4, 0.1, 0.1, 0.6, 0.7, " P  0.1000"},  // phosphorus and nitrogen
      {3, 4, 0.25, 0.5, 0.6, 0.25, " P  0.2500"},  // phosphorus and light
      {4, 4, 0.5, 0.35, 0.35, 0.6, " N  0.3500"},  // nitrogen and silica
      {2, 7, 1.0, 1.25, 1.5, 1.0, " P  1.0000"},
      {3, 7, 1.5, 1.25, 1.1, 1.0, " L  1.0000"},  // a light factor of 1, the smallest
  };
  for (const Cell& c : cells) {
    ALGAL_PHOSPHORUS_LIMITATION(c.k, c.seg, 1) = c.p;
    ALGAL_NITROGEN_LIMITATION(c.k, c.seg, 1) = c.n;
    ALGAL_SILICA_LIMITATION(c.k, c.seg, 1) = c.s;
    ALGAL_LIGHT_LIMITATION(c.k, c.seg, 1) = c.l;
  }
  SnapshotTableLayout t = biology_layout();
  PRINT_SNAPSHOT_BIOLOGY_TABLES(t);
  for (const Cell& c : cells) EXPECT_EQ(LIMITING_FACTOR_TEXT(c.k, c.seg).str(), c.text) << c.k << "," << c.seg;
  // The table prints the cell at its position: layer 3 of segment 7.
  EXPECT_NE(t.out.find("    3    1.80 N  0.3000 P  0.2500 L  1.0000"), std::string::npos);
  RELEASE_MODEL_ARRAYS();
}

// The fixture with twenty layers for the flux tables: segment 7 reaches
// layer 6, the deepest printed layer; fluxes 4 and 15 are listed.
void build_flux_fixture() {
  build_output_fixture(1, 20, 9);
  KBOT(7) = 6;
  SNAPSHOT_MAX_BOTTOM_LAYER(1) = 6;
  SNAPSHOT_OUTPUT_ON(1) = false;
  TIME_SERIES_OUTPUT_ON = false;
  FLUX_OUTPUT_ON(1) = true;
  FLUX_TABLE_FILE(1) = "flux.opt";
  FLUX_TABLE_OPTION_ON = true;
  KINETIC_FLUX_COUNT(1) = 2;
  KINETIC_FLUX_LIST(1, 1) = 4;
  KINETIC_FLUX_LIST(2, 1) = 15;
  KINETIC_FLUX_NAMES(4) = "PO4 algal growth - sink, kg/day";
  KINETIC_FLUX_NAMES(15) = "NH4 nitrification - sink, kg/day";
  KINETIC_FLUX_SHORT_NAMES(4) = "   PO4AG";
  KINETIC_FLUX_SHORT_NAMES(15) = "  NH4NIT";
  MONTH_NAME = "  January";
  GDAY = 2;
  YEAR = 2011;
}

void set_flux_sums(int date) {
  const int f[] = {4, 15};
  for (int n = 0; n < 2; ++n)
    for (int i = 1; i <= 9; ++i)
      for (int k = 2; k <= KBOT(i); ++k)
        KINETIC_FLUX_SUM(k, i, f[n]) =
            date == 1 ? (f[n] + 0.5 * k + 0.25 * i) * 1000.0 : (2.0 * f[n] + k + i) * 500.0;
}

TEST(FluxWithdrawalGolden, FluxTablesAndKineticFluxFileMatchTheirGoldenFiles) {
  ScratchDir dir;
  build_flux_fixture();
  ASSERT_TRUE(open_error_file());
  ASSERT_TRUE(open_warning_file());
  OPEN_OUTPUT_FILES();
  ASSERT_FALSE(ERROR_STOP);

  // Day 2.25 after a quarter day; the live rates are the kinetics' own.
  KINETIC_FLUX(3, 4, 4) = 2.5e-6;
  set_flux_sums(1);
  JDAY = 2.25;
  KINETIC_FLUX_INTERVAL(1) = 21600.0;
  WRITE_FLUX_TABLES(1);
  WRITE_KINETIC_FLUX_RECORD(1);
  // The sums restart over the waterbody's whole segment range, the boundary
  // segments between the branches and the segment upstream of CUS included.
  EXPECT_EQ(KINETIC_FLUX_INTERVAL(1), 0.0);
  for (int i = 2; i <= 8; ++i)
    for (int k = 1; k <= NLAYERS; ++k) {
      EXPECT_EQ(KINETIC_FLUX_SUM(k, i, 4), 0.0) << k << "," << i;
      EXPECT_EQ(KINETIC_FLUX_SUM(k, i, 15), 0.0) << k << "," << i;
    }
  EXPECT_EQ(KINETIC_FLUX_WATERBODY_SUM(1, 4), 0.0);
  EXPECT_EQ(KINETIC_FLUX(3, 4, 4), 2.5e-6);

  // Day 2.75 after half a day: the third table opens a new title block.
  set_flux_sums(2);
  JDAY = 2.75;
  KINETIC_FLUX_INTERVAL(1) = 43200.0;
  WRITE_FLUX_TABLES(1);
  WRITE_KINETIC_FLUX_RECORD(1);
  ASSERT_FALSE(ERROR_STOP);
  units::close_all();
  EXPECT_EQ(read_file("flux.opt"), golden("flux.opt"));
  EXPECT_EQ(read_file("kflux_jw1.opt"), golden("kflux_jw1.opt"));
  RELEASE_MODEL_ARRAYS();
}

// Entry 1 at segment 7, the withdrawal of the fixture; entry 2 at segment 8,
// where branch 2 ends; derived slots 3 and 16.
void build_withdrawal_fixture() {
  build_output_fixture(1, 5, 9, 0, 0, 0, 2);
  SNAPSHOT_OUTPUT_ON(1) = false;
  TIME_SERIES_OUTPUT_ON = false;
  WITHDRAWAL_OUTPUT_ON = true;
  WITHDRAWAL_OUTPUT_SEGMENT_COUNT = 2;
  WITHDRAWAL_OUTPUT_SEGMENTS(1) = 7;
  WITHDRAWAL_OUTPUT_SEGMENTS(2) = 8;
  DERIVED_CONSTITUENTS_ON = true;
  DERIVED_OUTPUT_COUNT(1) = 2;
  DERIVED_OUTPUT_LIST(1, 1) = 3;
  DERIVED_OUTPUT_LIST(2, 1) = 16;
  DERIVED_OUTPUT_SWITCH(3, 1) = "      ON";
  DERIVED_OUTPUT_SWITCH(16, 1) = "      ON";
  DERIVED_NAME(3) = "     DOC";
  DERIVED_NAME(16) = "   DO%SA";
  BRANCH_OUTFLOW_TEMPERATURE(2) = 13.2;
  OUTFLOW_CONCENTRATION(1, 2) = 0.0512;
  for (int i = 1; i <= NSEGMENTS; ++i)
    for (int k = 2; k <= KBOT(i); ++k) {
      DERIVED_CONSTITUENT_VALUES(k, i, 3) = 2.0 + 0.1 * k + 0.01 * i;
      DERIVED_CONSTITUENT_VALUES(k, i, 16) = 95.0 + k + 0.5 * i;
    }
}

TEST(FluxWithdrawalGolden, FourWithdrawalFilesOfTwoEntriesMatchTheirGoldenFiles) {
  ScratchDir dir;
  build_withdrawal_fixture();
  ASSERT_TRUE(open_error_file());
  ASSERT_TRUE(open_warning_file());
  OPEN_OUTPUT_FILES();
  ASSERT_FALSE(ERROR_STOP);
  WRITE_WITHDRAWAL_OUTPUTS();
  JDAY = 10000.25;
  WRITE_WITHDRAWAL_OUTPUTS();
  ASSERT_FALSE(ERROR_STOP);
  units::close_all();
  for (const char* n : {"qwo_7.opt", "two_7.opt", "cwo_7.opt", "dwo_7.opt", "qwo_8.opt", "two_8.opt", "cwo_8.opt",
                        "dwo_8.opt"})
    EXPECT_EQ(read_file(n), golden(n)) << n;
  RELEASE_MODEL_ARRAYS();
}

TEST(WithdrawalOutputs, ValueAndDayTextsFollowTheirTable) {
  const struct {
    double v;
    const char* text;
  } values[] = {{0.0, "    0.00"},     {0.25, "    .250"},     {5.0, "    5.00"},     {12.5, "    12.5"},
                {250.0, "    250."},   {1e4, ".100E+05"},      {0.05, ".500E-01"},     {999.6, ".100E+04"},
                {0.09996, "    .100"}, {9.996, "    10.0"},     {99.96, "    100."},   {1e100, ".100+101"},
                {-3.0, "    ****"},   {-0.05, "********"},     {-1e4, "********"},    {-250.0, "    ****"}};
  for (const auto& c : values) EXPECT_EQ(withdrawal_value_text(c.v), c.text) << c.v;
  EXPECT_EQ(withdrawal_day_text(9999.5), "9999.500");
  EXPECT_EQ(withdrawal_day_text(10000.25), "10000.25");
}

TEST(WithdrawalOutputs, WideFlowsAndLongNameListsKeepTheirLayout) {
  ScratchDir dir;
  build_withdrawal_fixture();
  // 100 active constituents (all TDS) put the 100th name on a fourth line.
  NACTIVE_CONSTITUENTS = 100;
  ACTIVE_CONSTITUENT_LIST.allocate(100);
  for (int j = 1; j <= 100; ++j) ACTIVE_CONSTITUENT_LIST(j) = 1;
  ASSERT_TRUE(open_error_file());
  ASSERT_TRUE(open_warning_file());
  OPEN_OUTPUT_FILES();
  BRANCH_TOTAL_OUTFLOW(2) = 100000.0;
  WRITE_WITHDRAWAL_OUTPUTS();
  JDAY = 140.5;
  WRITE_WITHDRAWAL_OUTPUTS();
  units::close_all();
  const std::string c = read_file("cwo_8.opt");
  std::string names = "    JDAY";
  for (int j = 1; j <= 99; ++j) names += "     TDS";
  EXPECT_EQ(c.substr(0, c.find(" 140.250")),
            "Concentration file for segment 8\n\n" + names + "\n     TDS\n");
  EXPECT_EQ(read_file("qwo_8.opt"), "Flow file for segment 8\n\n    JDAY     QWD\n 140.250********\n 140.500********\n");

  // A restart at day 140.25 passes over the fourth header line and keeps the
  // record of its own day only.
  RESTART_IN = true;
  JDAY = 140.25;
  OPEN_OUTPUT_FILES();
  ASSERT_FALSE(ERROR_STOP);
  units::close_all();
  EXPECT_EQ(read_file("cwo_8.opt"), c.substr(0, c.find(" 140.500")));
  EXPECT_EQ(read_file("qwo_8.opt"), "Flow file for segment 8\n\n    JDAY     QWD\n 140.250********\n");
  RELEASE_MODEL_ARRAYS();
}

// Hand-set withdrawal lists at the fixture's segments 7 (its withdrawal) and
// 8 (the end of branch 2), one case a row.
TEST(WithdrawalOutflowMixing, EdgeCasesOfTheWithdrawalList) {
  struct Case {
    const char* what;
    int segment;
    std::function<void()> change;
    double flow, temperature;
  };
  const double t7 = ((16.013 - 1.0 - 0.7) * 1.0 + (16.013 - 1.5 - 0.7) * 1.5) / 2.5;
  const double t8 = ((16.013 - 1.0 - 0.8) * 1.0 + (16.013 - 1.5 - 0.8) * 1.5 + 13.2 * 4.0) / 6.5;
  const Case cases[] = {
      {"no outflow at the segment", 3, [] {}, 0.0, 0.0},
      {"a withdrawal of QWD 0 with layer flows", 7, [] { QWD(1) = 0.0; }, 0.0, 0.0},
      {"a structure that feeds the head of a branch", 7, [] { WITHDRAWAL_IS_STRUCTURE(1) = 1; }, 0.0, 0.0},
      {"the withdrawal alone, by its layer flows", 7, [] { QWD(1) = 99.0; }, 2.5, t7},
      {"a withdrawal and a branch end at one segment", 8, [] { IWD(1) = 8; }, 6.5, t8},
  };
  for (const Case& c : cases) {
    build_withdrawal_fixture();
    WITHDRAWAL_OUTPUT_SEGMENTS(1) = c.segment;
    c.change();
    MIX_WITHDRAWAL_OUTFLOW(1);
    EXPECT_EQ(WITHDRAWAL_OUTPUT_FLOW(1), c.flow) << c.what;
    EXPECT_NEAR(WITHDRAWAL_OUTPUT_TEMPERATURE(1), c.temperature, 1e-12) << c.what;
    if (c.flow == 0.0) {
      EXPECT_EQ(WITHDRAWAL_OUTPUT_CONCENTRATION(1, 1), 0.0) << c.what;
      EXPECT_EQ(WITHDRAWAL_OUTPUT_DERIVED(3, 1), 0.0) << c.what;
      EXPECT_EQ(withdrawal_value_text(WITHDRAWAL_OUTPUT_CONCENTRATION(1, 1)), "    0.00") << c.what;
    }
    RELEASE_MODEL_ARRAYS();
  }

  // A uniform field returns its value for any layer flows with a non-zero sum.
  for (const auto& flows : {std::pair{0.3, 1.1}, std::pair{-0.2, 0.7}, std::pair{2.0e-3, 5.0e3}}) {
    build_withdrawal_fixture();
    IWD(1) = 8;
    QSW(2, 1) = flows.first;
    QSW(3, 1) = flows.second;
    for (int k = 2; k <= 3; ++k) {
      T2(k, 8) = 7.3;
      CONSTITUENT_CONCENTRATION(k, 8, 1) = 3.7;
      DERIVED_CONSTITUENT_VALUES(k, 8, 3) = 1.9;
      DERIVED_CONSTITUENT_VALUES(k, 8, 16) = 97.1;
    }
    BRANCH_OUTFLOW_TEMPERATURE(2) = 7.3;
    OUTFLOW_CONCENTRATION(1, 2) = 3.7;
    WITHDRAWAL_OUTPUT_SEGMENTS(1) = 8;
    MIX_WITHDRAWAL_OUTFLOW(1);
    EXPECT_NEAR(WITHDRAWAL_OUTPUT_TEMPERATURE(1), 7.3, 1e-13) << flows.first;
    EXPECT_NEAR(WITHDRAWAL_OUTPUT_CONCENTRATION(1, 1), 3.7, 1e-13) << flows.first;
    EXPECT_NEAR(WITHDRAWAL_OUTPUT_DERIVED(3, 1), 1.9, 1e-13) << flows.first;
    EXPECT_NEAR(WITHDRAWAL_OUTPUT_DERIVED(16, 1), 97.1, 1e-12) << flows.first;
    RELEASE_MODEL_ARRAYS();
  }
}

}  // namespace
}  // namespace tv

namespace tv {
namespace {

using namespace tv::testing;

// A restart at day 2.5, between the fixture's two flux dates: the table of
// day 2.75 goes, from its date line on; the empty line and the title block
// in front of it stay, and the kinetic-flux file keeps every record.
TEST(FluxFiles, RestartCutsTheTableAtTheFirstLaterDateLine) {
  ScratchDir dir;
  const std::vector<std::string> table = [] {
    std::vector<std::string> v;
    std::istringstream in(read_file(std::string(TV_FIXTURES_DIR) + "/output/flux.opt"));
    for (std::string l; std::getline(in, l);) v.push_back(l);
    return v;
  }();
  write_file("flux.opt", read_file(std::string(TV_FIXTURES_DIR) + "/output/flux.opt"));
  write_file("kflux_jw1.opt", read_file(std::string(TV_FIXTURES_DIR) + "/output/kflux_jw1.opt"));
  build_flux_fixture();
  RESTART_IN = true;
  JDAY = 2.5;
  ASSERT_TRUE(open_error_file());
  ASSERT_TRUE(open_warning_file());
  OPEN_OUTPUT_FILES();
  ASSERT_FALSE(ERROR_STOP);
  units::close_all();
  std::string kept;
  for (std::size_t n = 0; n < table.size() && table[n].rfind("New date      2.750", 0) != 0; ++n)
    kept += table[n] + "\n";
  EXPECT_EQ(read_file("flux.opt"), kept);
  EXPECT_EQ(kept.substr(kept.size() - 74), TITLE(11).str() + "\n\n");
  EXPECT_EQ(read_file("kflux_jw1.opt"), read_file(std::string(TV_FIXTURES_DIR) + "/output/kflux_jw1.opt"));
  RELEASE_MODEL_ARRAYS();
}

// The withdrawal at segment 7 passes spillway 1, whose gas switch is on
// (its entry marked), from an isothermal 20 deg C column at a pressure ratio
// of 1 holding 7.5 and 8.5 g/m^3 of oxygen in its two layers; a gate stands
// beside it. One case a row: the oxygen and percent saturation texts.
TEST(WithdrawalOutflowMixing, GasBelowAMarkedStructureSetsTheOxygen) {
  struct Case {
    const char* what;
    int equation;
    double k1, k2, k3, spill;
    bool gate_marked;
    const char* oxygen;
    const char* saturation;
  } cases[] = {
      {"below saturation: the saturation itself", 1, 0.0, 50.0, 0.0, 2.5, false, "    9.10", "    100."},
      {"120 % of saturation", 1, 0.0, 120.0, 0.0, 2.5, false, "    10.9", "    120."},
      {"a deficit ratio of 1 passes the zone's oxygen", 3, 0.0, 1.0, 1.0, 2.5, false, "    8.10", "    89.1"},
      {"a closed spillway counts as unmarked", 1, 0.0, 120.0, 0.0, 0.0, false, "    8.10", "    98.0"},
      {"a marked spillway before a marked gate", 1, 0.0, 120.0, 0.0, 2.5, true, "    10.9", "    120."},
  };
  for (const Case& c : cases) {
    build_output_fixture(1, 5, 9, 0, 0, 0, 1, 1, 1);
    WITHDRAWAL_OUTPUT_SEGMENT_COUNT = 1;
    WITHDRAWAL_OUTPUT_SEGMENTS(1) = 7;
    NACTIVE_CONSTITUENTS = 2;
    ACTIVE_CONSTITUENT_LIST(2) = DO_INDEX;
    CONSTITUENT_ACTIVE_KEYWORD(DO_INDEX) = "      ON";
    DERIVED_OUTPUT_COUNT(1) = 1;
    DERIVED_OUTPUT_LIST(1, 1) = 16;
    DERIVED_OUTPUT_SWITCH(16, 1) = "      ON";
    PRESSURE_RATIO(7) = 1.0;
    for (int k = 2; k <= 3; ++k) {
      T2(k, 7) = 20.0;
      CONSTITUENT_CONCENTRATION(k, 7, DO_INDEX) = k == 2 ? 7.5 : 8.5;
      DERIVED_CONSTITUENT_VALUES(k, 7, 16) = k == 2 ? 97.0 : 98.6667;
    }
    SPILLWAY_GAS_WITHDRAWAL(1, 1) = true;
    QSPILL(1) = c.spill;
    SPILLWAY_GAS_EQUATION(1) = c.equation;
    SPILLWAY_GAS_COEFF_A(1) = c.k1;
    SPILLWAY_GAS_COEFF_B(1) = c.k2;
    SPILLWAY_GAS_COEFF_C(1) = c.k3;
    // The gate would give the saturation itself.
    GATE_GAS_WITHDRAWAL(1, 1) = c.gate_marked;
    QGATE(1) = 2.5;
    GATE_GAS_EQUATION(1) = 1;
    GATE_GAS_COEFF_B(1) = 50.0;
    MIX_WITHDRAWAL_OUTFLOW(1);
    EXPECT_TRUE(std::isfinite(WITHDRAWAL_OUTPUT_CONCENTRATION(DO_INDEX, 1))) << c.what;
    EXPECT_EQ(withdrawal_value_text(WITHDRAWAL_OUTPUT_CONCENTRATION(DO_INDEX, 1)), c.oxygen) << c.what;
    EXPECT_EQ(withdrawal_value_text(WITHDRAWAL_OUTPUT_DERIVED(16, 1)), c.saturation) << c.what;
    EXPECT_EQ(withdrawal_value_text(WITHDRAWAL_OUTPUT_CONCENTRATION(1, 1)), "    139.") << c.what;
    RELEASE_MODEL_ARRAYS();
  }
  // The saturation at 20 deg C and a pressure ratio of 1.
  EXPECT_NEAR(std::exp(7.7117 - 1.31403 * std::log(65.93)), 9.0953, 5e-5);
}

}  // namespace
}  // namespace tv
