// The time-varying inputs over hand-written files: the record layouts of the
// families, the order of the units, the head profiles and the AGE rule, the
// earliest next day, the OFF options, the gates and the interpolation.
#include "boundary/input_files.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <string>
#include <vector>

#include "boundary/input_fixture.h"
#include "common/option_flags.h"
#include "common/run_scalars.h"
#include "common/constants.h"
#include "common/errors.h"
#include "common/model_arrays.h"
#include "common/run_state.h"
#include "common/units.h"
#include "test_support.h"

namespace tv {
namespace {

using tv::test::InputModel;
using tv::test::list_over_lines_records;
using tv::test::one_line_records;
using tv::testing::read_file;
using tv::testing::ScratchDir;
using tv::testing::write_file;

// Meteorology of two records: day, TAIR, TDEW, WIND_SPEED, PHI, CLOUD (, SRON).
const std::vector<std::vector<double>> STEADY_WEATHER = {{0.0, 10.0, 5.0, 2.0, 1.0, 3.0, 100.0},
                                                         {1000.0, 10.0, 5.0, 2.0, 1.0, 3.0, 100.0}};

class Inputs : public ::testing::Test {
 protected:
  void TearDown() override { tv::test::release_inputs(); }
  void open_and_read(double jday) {
    JDAY = jday;
    OPEN_INPUT_FILES();
    READ_INPUT_FILES(NEXT_UPDATE_DAY);
  }
  void step_to(double jday) {
    JDAY = jday;
    if (JDAY >= NEXT_UPDATE_DAY) READ_INPUT_FILES(NEXT_UPDATE_DAY);
    INTERPOLATE_INPUTS();
  }
  ScratchDir dir;
  InputModel m;
};

TEST_F(Inputs, WindShelterRecordOverNineAndTenSegments) {
  for (int nseg : {9, 10}) {
    m.d.segments = nseg;
    m.build();
    m.write_surface_files(STEADY_WEATHER);
    std::vector<double> first{0.0}, second{1.0};
    for (int i = 1; i <= nseg; ++i) {
      first.push_back(0.1 * i);
      second.push_back(0.5 + 0.01 * i);
    }
    write_file("wsc.npt", list_over_lines_records({first, second}));
    // with ten segments each record takes a second line, one value in columns 9-16
    const std::string text = read_file("wsc.npt");
    EXPECT_EQ(std::count(text.begin(), text.end(), '\n'), nseg == 10 ? 7 : 5);
    EXPECT_EQ(text.find("\n           1.000\n") != std::string::npos, nseg == 10);
    open_and_read(0.5);
    for (int i = 1; i <= nseg; ++i) EXPECT_DOUBLE_EQ(WIND_SHELTER(i), 0.1 * i) << nseg << " segments, " << i;
    // its records wait for a read-ahead that another file's day brings about
    step_to(1.0);
    EXPECT_DOUBLE_EQ(WIND_SHELTER(1), 0.1);
    READ_INPUT_FILES(NEXT_UPDATE_DAY);
    for (int i = 1; i <= nseg; ++i) EXPECT_DOUBLE_EQ(WIND_SHELTER(i), 0.5 + 0.01 * i) << nseg << " segments, " << i;
    // the 2 m wind follows the sheltering: WIND_HEIGHT is 2 m, so it is the product
    EXPECT_DOUBLE_EQ(WIND_AT_2M(2), 2.0 * WIND_SHELTER(2));
    tv::test::release_inputs();
  }
}

TEST_F(Inputs, TenWithdrawalsOnTwoLinesAndTributaryConstituentsThreeAndSeven) {
  m.d.withdrawals = 10;
  m.d.tributaries = 1;
  m.build();
  m.write_surface_files(STEADY_WEATHER);
  std::vector<double> w1{0.0}, w2{5.0};
  for (int j = 1; j <= 10; ++j) {
    w1.push_back(j);
    w2.push_back(100.0 + j);
  }
  write_file("qwd.npt", list_over_lines_records({w1, w2, {2000.0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0}}));
  CONSTITUENTS_ON = true;
  TRIBUTARY_CONSTITUENT_COUNT(1) = 2;
  TRIBUTARY_CONSTITUENT_LIST(1, 1) = 3;
  TRIBUTARY_CONSTITUENT_LIST(2, 1) = 7;
  write_file("qtr1.npt", one_line_records({{0.0, 4.0}, {2000.0, 5.0}}));
  write_file("ttr1.npt", one_line_records({{0.0, 12.0}, {2000.0, 13.0}}));
  write_file("ctr1.npt", one_line_records({{0.0, 33.0, 77.0}, {5.0, 34.0, 78.0}, {2000.0, 0.0, 0.0}}));
  open_and_read(1.0);
  for (int j = 1; j <= 10; ++j) EXPECT_DOUBLE_EQ(QWD(j), j);
  EXPECT_DOUBLE_EQ(QTR(1), 4.0);
  EXPECT_DOUBLE_EQ(TTR(1), 12.0);
  for (int jc = 1; jc <= NCONSTITUENTS; ++jc)
    EXPECT_DOUBLE_EQ(CTR(jc, 1), jc == 3 ? 33.0 : jc == 7 ? 77.0 : 0.0) << jc;
  EXPECT_DOUBLE_EQ(NEXT_UPDATE_DAY, 5.0);
  step_to(5.0);
  EXPECT_DOUBLE_EQ(QWD(10), 110.0);
  EXPECT_DOUBLE_EQ(CTR(3, 1), 34.0);
  EXPECT_DOUBLE_EQ(CTR(7, 1), 78.0);
  EXPECT_DOUBLE_EQ(CTR(4, 1), 0.0);
}

// A profile record carries layers 2 to the bottom layer of the boundary
// segment: 9 values on one line for layer 10, a continuation line for 11.
TEST_F(Inputs, HeadTemperatureProfilesForBottomLayersTenAndEleven) {
  for (int kb : {10, 11}) {
    m.d.layers = 12;
    m.kbot = kb;
    m.build();
    m.write_surface_files(STEADY_WEATHER);
    BRANCH_UPSTREAM_EXTERNAL_HEAD(1) = true;
    std::vector<double> first{0.0}, second{10.0};
    for (int k = 2; k <= kb; ++k) {
      first.push_back(10.0 * k);
      second.push_back(20.0 * k);
    }
    write_file("euh1.npt", one_line_records({{0.0, 101.0}, {10.0, 102.0}, {2000.0, 0.0}}));
    write_file("tuh1.npt", list_over_lines_records({first, second}));
    open_and_read(1.0);
    EXPECT_DOUBLE_EQ(ELUH(1), 101.0);
    for (int k = 1; k <= 12; ++k)
      EXPECT_DOUBLE_EQ(UPSTREAM_HEAD_TEMPERATURE(k, 1), k >= 2 && k <= kb ? 10.0 * k : 0.0) << kb << " " << k;
    step_to(10.0);
    EXPECT_DOUBLE_EQ(ELUH(1), 102.0);
    for (int k = 2; k <= kb; ++k) EXPECT_DOUBLE_EQ(UPSTREAM_HEAD_TEMPERATURE(k, 1), 20.0 * k) << kb << " " << k;
    // the temperature file has ended: one warning, and its next day no longer counts
    EXPECT_TRUE(WARNING_WRITTEN);
    EXPECT_DOUBLE_EQ(NEXT_UPDATE_DAY, 1000.0);
    tv::test::release_inputs();
  }
}

// The constituent profiles skip every active constituent named AGE: with
// three active constituents of which the second is AGE, each day holds two
// records; with AGE alone no file is read at all, and the read-ahead ends.
TEST_F(Inputs, HeadConstituentProfilesLeaveOutAge) {
  m.build();
  m.write_surface_files(STEADY_WEATHER);
  CONSTITUENTS_ON = true;
  BRANCH_DOWNSTREAM_EXTERNAL_HEAD(1) = true;
  NACTIVE_CONSTITUENTS = 3;
  for (int p = 1; p <= 3; ++p) ACTIVE_CONSTITUENT_LIST(p) = p;
  CONSTITUENT_NAME(1) = "     TDS";
  CONSTITUENT_NAME(2) = "     AGE";
  CONSTITUENT_NAME(3) = "      DO";
  HEAD_INTERPOLATE(1) = true;
  write_file("edh1.npt", one_line_records({{0.0, 50.0}, {2000.0, 50.0}}));
  write_file("tdh1.npt", list_over_lines_records({{0.0, 8.0, 8.0}, {2000.0, 8.0, 8.0}}));
  write_file("cdh1.npt", list_over_lines_records({{0.0, 1.1, 1.2}, {0.0, 3.1, 3.2}, {4.0, 2.1, 2.2}, {4.0, 5.1, 5.2}}));
  open_and_read(1.0);
  EXPECT_DOUBLE_EQ(DOWNSTREAM_HEAD_CONCENTRATION(2, 1, 1), 1.1);
  EXPECT_DOUBLE_EQ(DOWNSTREAM_HEAD_CONCENTRATION(3, 1, 1), 1.2);
  EXPECT_DOUBLE_EQ(DOWNSTREAM_HEAD_CONCENTRATION(2, 3, 1), 3.1);
  EXPECT_DOUBLE_EQ(DOWNSTREAM_HEAD_CONCENTRATION(2, 2, 1), 0.0);
  EXPECT_DOUBLE_EQ(NEXT_UPDATE_DAY, 4.0);
  // halfway between day 0 and day 4 the profiles are blended
  step_to(2.0);
  EXPECT_DOUBLE_EQ(DOWNSTREAM_HEAD_CONCENTRATION(2, 1, 1), 1.6);
  EXPECT_DOUBLE_EQ(DOWNSTREAM_HEAD_CONCENTRATION(3, 3, 1), 4.2);
  EXPECT_DOUBLE_EQ(DOWNSTREAM_HEAD_CONCENTRATION(2, 2, 1), 0.0);
  step_to(4.0);
  EXPECT_DOUBLE_EQ(DOWNSTREAM_HEAD_CONCENTRATION(3, 3, 1), 5.2);
  const int32_t units_with_file = LAST_UNIT;
  tv::test::release_inputs();

  // AGE alone (written with blanks in front, as the names stand after start-up).
  m.build();
  m.write_surface_files(STEADY_WEATHER);
  CONSTITUENTS_ON = true;
  BRANCH_DOWNSTREAM_EXTERNAL_HEAD(1) = true;
  NACTIVE_CONSTITUENTS = 1;
  ACTIVE_CONSTITUENT_LIST(1) = 2;
  CONSTITUENT_NAME(2) = "     AGE";
  HEAD_INTERPOLATE(1) = true;
  std::filesystem::remove("cdh1.npt");
  open_and_read(1.0);
  EXPECT_EQ(LAST_UNIT, units_with_file - 1);
  EXPECT_DOUBLE_EQ(NEXT_UPDATE_DAY, 1000.0);
  step_to(1500.0);
  EXPECT_DOUBLE_EQ(DOWNSTREAM_HEAD_CONCENTRATION(2, 2, 1), 0.0);
}

// One file of every family, on consecutive units from INPUT_UNIT_START in the
// fixed order, the fixed number 391 stepped over.
TEST_F(Inputs, UnitOrderOfEveryFamily) {
  m.d.branches = 2;
  m.d.tributaries = 1;
  m.d.withdrawals = 1;
  m.d.gates = 1;
  m.d.structmax = 1;
  m.input_unit_start = 389;
  m.build();
  EXTINCTION_FROM_FILE(1) = true;
  CONSTITUENTS_ON = true;
  NACTIVE_CONSTITUENTS = 1;
  ACTIVE_CONSTITUENT_LIST(1) = 1;
  CONSTITUENT_NAME(1) = "     TDS";
  TRIBUTARY_CONSTITUENT_COUNT(1) = 1;
  TRIBUTARY_CONSTITUENT_LIST(1, 1) = 1;
  for (int jb = 1; jb <= 2; ++jb) {
    PRECIPITATION_CONSTITUENT_COUNT(jb) = 1;
    PRECIPITATION_CONSTITUENT_LIST(1, jb) = 1;
  }
  INFLOW_CONSTITUENT_COUNT(1) = 1;
  INFLOW_CONSTITUENT_LIST(1, 1) = 1;
  DISTRIBUTED_TRIBUTARY_CONSTITUENT_COUNT(1) = 1;
  DISTRIBUTED_TRIBUTARY_CONSTITUENT_LIST(1, 1) = 1;
  PRECIPITATION_ON(1) = true;
  BRANCH_UPSTREAM_FLOW_BOUNDARY(1) = true;
  DISTRIBUTED_TRIBUTARY_ON(1) = true;
  BRANCH_DOWNSTREAM_EXTERNAL_HEAD(1) = true;
  BRANCH_DOWNSTREAM_FLOW_BOUNDARY(2) = true;
  BRANCH_STRUCTURE_COUNT(2) = 1;
  BRANCH_UPSTREAM_EXTERNAL_HEAD(2) = true;
  GATE_SERIES_KIND(1) = "    FLOW";

  const std::vector<std::string> order = {
      "shade.npt", "wsc.npt",  "met1.npt", "ext1.npt", "qwd.npt",  "qtr1.npt", "ttr1.npt", "ctr1.npt",
      "qin1.npt",  "tin1.npt", "cin1.npt", "pre1.npt", "tpr1.npt", "cpr1.npt", "qdt1.npt", "tdt1.npt",
      "cdt1.npt",  "edh1.npt", "tdh1.npt", "cdh1.npt", "qot2.npt", "pre2.npt", "tpr2.npt", "cpr2.npt",
      "euh2.npt",  "tuh2.npt", "cuh2.npt", "gate.npt"};
  m.write_surface_files(STEADY_WEATHER);
  // every other file: two records of two values (the profiles' layers 2 and 3)
  for (std::size_t n = 3; n < order.size(); ++n)
    write_file(order[n], list_over_lines_records({{0.0, 1.0, 1.0}, {2000.0, 1.0, 1.0}}));

  open_and_read(1.0);
  int expected = 389;
  for (const std::string& name : order) {
    if (expected == 391) ++expected;
    ASSERT_TRUE(units::is_open(expected)) << name;
    EXPECT_EQ(units::get(expected)->path(), name) << "unit " << expected;
    ++expected;
  }
  EXPECT_EQ(LAST_UNIT, expected - 1);
  EXPECT_FALSE(units::is_open(expected));
}

// Two meteorology records on the same day (the start lies before both) hold
// the value in force instead of dividing by zero; so does a file that ended.
TEST_F(Inputs, SameDayRecordsAndEndedFilesHoldTheValueInForce) {
  m.build();
  // The run starts on the first record's day (an earlier start is refused).
  m.write_surface_files(
      {{1.0, 10.0, 5.0, 2.0, 1.0, 3.0}, {5.0, 15.0, 5.0, 2.0, 1.0, 3.0}, {5.0, 20.0, 5.0, 2.0, 1.0, 3.0}});
  METEOROLOGY_INTERPOLATE(1) = true;
  open_and_read(1.0);
  INTERPOLATE_INPUTS();
  EXPECT_DOUBLE_EQ(TAIR(1), 10.0);
  // both passed at day 5; the file then ends and the last record stays
  step_to(5.0);
  EXPECT_DOUBLE_EQ(TAIR(1), 20.0);
  EXPECT_DOUBLE_EQ(NEXT_UPDATE_DAY, 1.0e10);
  step_to(50.0);
  EXPECT_DOUBLE_EQ(TAIR(1), 20.0);
  units::get(WRN_UNIT)->flush();
  EXPECT_EQ(read_file("tv.wrn"),
            "Input file met1.npt ends after its record of day 5.000; that record stays in force to the end of the "
            "run\n");
}

// Neither the wind-sheltering nor the light-extinction file brings the next
// read-ahead forward; their records wait for a call another file's day causes.
TEST_F(Inputs, WindShelterAndExtinctionTakeNoPartInTheEarliestDay) {
  m.build();
  m.write_surface_files({{0.0, 10.0, 5.0, 2.0, 1.0, 3.0}, {6.0, 12.0, 5.0, 2.0, 1.0, 3.0},
                         {3000.0, 12.0, 5.0, 2.0, 1.0, 3.0}});
  EXTINCTION_FROM_FILE(1) = true;
  EXTINCTION_INTERPOLATE(1) = true;
  write_file("ext1.npt", one_line_records({{0.0, 0.4}, {2.0, 0.6}, {2000.0, 0.6}}));
  std::vector<double> a(static_cast<std::size_t>(NSEGMENTS) + 1, 1.0), b = a;
  a[0] = 0.0;
  b[0] = 3.0;
  for (int i = 1; i <= NSEGMENTS; ++i) b[static_cast<std::size_t>(i)] = 0.5;
  write_file("wsc.npt", list_over_lines_records({a, b}));
  open_and_read(1.0);
  EXPECT_DOUBLE_EQ(NEXT_UPDATE_DAY, 6.0);
  // past the extinction record of day 2 the interpolation runs on along its line
  step_to(4.0);
  EXPECT_DOUBLE_EQ(WATER_EXTINCTION(1), 0.8);
  EXPECT_DOUBLE_EQ(WIND_SHELTER(3), 1.0);
  step_to(6.0);
  EXPECT_NEAR(WATER_EXTINCTION(1), 0.6, 1e-12);
  EXPECT_DOUBLE_EQ(WIND_SHELTER(3), 0.5);
  EXPECT_DOUBLE_EQ(TAIR(1), 12.0);
  // the wind-sheltering file has ended: with the meteorology due only at day
  // 3000 that is the next day, the ended file counts as 1e10
  EXPECT_DOUBLE_EQ(NEXT_UPDATE_DAY, 3000.0);
}

TEST_F(Inputs, WindDirectionAcrossNorthThroughTheInterpolation) {
  struct Case {
    double phi_previous, phi_next, jday, expected;
  } cases[] = {
      {6.0, 0.3, 10.5, (6.0 + 0.3 + 2.0 * PI) / 2.0},
      {0.3, 6.0, 10.25, 0.25 * 6.0 + 0.75 * (0.3 + 2.0 * PI)},
  };
  for (const Case& c : cases) {
    m.build();
    m.write_surface_files(
        {{10.0, 1.0, 1.0, 4.0, c.phi_previous, 2.0}, {11.0, 3.0, 1.0, 8.0, c.phi_next, 2.0}, {3000.0, 0, 0, 0, 0, 0}});
    METEOROLOGY_INTERPOLATE(1) = true;
    open_and_read(10.0);
    step_to(c.jday);
    EXPECT_NEAR(PHI(1), c.expected, 1e-14);
    EXPECT_GT(PHI(1), 2.0 * PI);
    tv::test::release_inputs();
  }
}

// Short wave is taken at 0.94 of the file value; WIND_OFF keeps the wind at
// zero through the interpolation; HEAT_EXCHANGE_OFF zeroes the short wave read.
TEST_F(Inputs, ShortWaveFactorAndTheSurfaceOffOptions) {
  m.build();
  m.write_surface_files({{0.0, 10.0, 5.0, 2.0, 1.0, 3.0, 100.0}, {2.0, 10.0, 5.0, 6.0, 1.0, 3.0, 200.0},
                         {3000.0, 0, 0, 0, 0, 0, 0}});
  SW_FROM_FILE(1) = true;
  METEOROLOGY_INTERPOLATE(1) = true;
  open_and_read(0.0);
  INTERPOLATE_INPUTS();
  EXPECT_DOUBLE_EQ(SRON(1), 94.0);
  step_to(1.0);
  EXPECT_DOUBLE_EQ(SRON(1), 141.0);
  EXPECT_DOUBLE_EQ(WIND_SPEED(1), 4.0);
  tv::test::release_inputs();

  m.build();
  m.write_surface_files({{0.0, 10.0, 5.0, 2.0, 1.0, 3.0, 100.0}, {2.0, 10.0, 5.0, 6.0, 1.0, 3.0, 200.0},
                         {3000.0, 0, 0, 0, 0, 0, 0}});
  SW_FROM_FILE(1) = true;
  METEOROLOGY_INTERPOLATE(1) = true;
  WIND_OFF(1) = true;
  HEAT_EXCHANGE_OFF(1) = true;
  open_and_read(0.0);
  step_to(1.0);
  EXPECT_DOUBLE_EQ(WIND_SPEED(1), 0.0);
  EXPECT_DOUBLE_EQ(SRON(1), 0.0);
  EXPECT_DOUBLE_EQ(TAIR(1), 10.0);
}

// INFLOW_OFF of one waterbody zeroes its branch inflows and the tributaries
// and withdrawals of every waterbody; temperatures stay as read.
TEST_F(Inputs, InflowOffZeroesEveryTributaryAndWithdrawal) {
  m.d.waterbodies = 2;
  m.d.branches = 2;
  m.d.tributaries = 1;
  m.d.withdrawals = 1;
  m.build();
  m.write_surface_files(STEADY_WEATHER);
  INFLOW_OFF(2) = true;
  BRANCH_UPSTREAM_FLOW_BOUNDARY(1) = true;
  BRANCH_UPSTREAM_FLOW_BOUNDARY(2) = true;
  TRIBUTARY_INTERPOLATE(1) = true;
  for (const char* f : {"qin1.npt", "qin2.npt", "qtr1.npt", "qwd.npt"})
    write_file(f, one_line_records({{0.0, 7.0}, {2.0, 9.0}, {3000.0, 9.0}}));
  for (const char* f : {"tin1.npt", "tin2.npt", "ttr1.npt"})
    write_file(f, one_line_records({{0.0, 15.0}, {3000.0, 15.0}}));
  open_and_read(0.0);
  step_to(1.0);
  EXPECT_DOUBLE_EQ(QIN_FROM_FILE(1), 7.0);
  EXPECT_DOUBLE_EQ(QIN_FROM_FILE(2), 0.0);
  EXPECT_DOUBLE_EQ(QTR(1), 0.0);
  EXPECT_DOUBLE_EQ(QWD(1), 0.0);
  EXPECT_DOUBLE_EQ(TTR(1), 15.0);
  EXPECT_DOUBLE_EQ(TIN_FROM_FILE(2), 15.0);
}

// A "     ZGT" gate's series is its crest, with opening and opening exponents
// 1; "ZGT" written left-adjusted is an opening series. Records change in steps.
TEST_F(Inputs, GateSeriesKinds) {
  m.d.gates = 2;
  m.build();
  m.write_surface_files(STEADY_WEATHER);
  GATE_SERIES_KIND(1) = "     ZGT";
  GATE_SERIES_KIND(2) = "ZGT     ";
  for (int j = 1; j <= 2; ++j) {
    GATE_CREST(j) = 50.0;
    GATE_FREE_OPENING_EXPONENT(j) = 0.5;
    GATE_SUBMERGED_OPENING_EXPONENT(j) = 0.5;
  }
  write_file("gate.npt", one_line_records({{10.0, 61.0, 2.0}, {20.0, 62.0, 3.0}, {3000.0, 0.0, 0.0}}));
  open_and_read(15.0);
  EXPECT_DOUBLE_EQ(GATE_CREST(1), 61.0);
  EXPECT_DOUBLE_EQ(GATE_OPENING(1), 1.0);
  EXPECT_DOUBLE_EQ(GATE_FREE_OPENING_EXPONENT(1), 1.0);
  EXPECT_DOUBLE_EQ(GATE_SUBMERGED_OPENING_EXPONENT(1), 1.0);
  EXPECT_DOUBLE_EQ(GATE_CREST(2), 50.0);
  EXPECT_DOUBLE_EQ(GATE_OPENING(2), 2.0);
  EXPECT_DOUBLE_EQ(GATE_FREE_OPENING_EXPONENT(2), 0.5);
  EXPECT_DOUBLE_EQ(NEXT_UPDATE_DAY, 20.0);
  step_to(19.9);
  EXPECT_DOUBLE_EQ(GATE_OPENING(2), 2.0);
  step_to(20.0);
  EXPECT_DOUBLE_EQ(GATE_CREST(1), 62.0);
  EXPECT_DOUBLE_EQ(GATE_OPENING(2), 3.0);
}

// Structure outflows are blended per structure where its switch is on, the
// distributed tributary with its branch switch; precipitation always steps.
TEST_F(Inputs, OutflowsPerStructureSwitchDistributedTributaryAndPrecipitation) {
  m.d.structmax = 2;
  m.build();
  m.write_surface_files(STEADY_WEATHER);
  BRANCH_DOWNSTREAM_FLOW_BOUNDARY(1) = true;
  BRANCH_STRUCTURE_COUNT(1) = 2;
  STRUCTURE_INTERPOLATE(2, 1) = true;
  PRECIPITATION_ON(1) = true;
  DISTRIBUTED_TRIBUTARY_ON(1) = true;
  DISTRIBUTED_TRIBUTARY_INTERPOLATE(1) = true;
  write_file("qot1.npt", list_over_lines_records({{0.0, 10.0, 10.0}, {2.0, 20.0, 20.0}, {3000.0, 0.0, 0.0}}));
  write_file("pre1.npt", one_line_records({{0.0, 0.001}, {2.0, 0.0}, {3000.0, 0.0}}));
  write_file("tpr1.npt", one_line_records({{0.0, 4.0}, {3000.0, 4.0}}));
  write_file("qdt1.npt", one_line_records({{0.0, 4.0}, {2.0, 8.0}, {3000.0, 8.0}}));
  write_file("tdt1.npt", one_line_records({{0.0, 9.0}, {3000.0, 9.0}}));
  open_and_read(0.0);
  step_to(1.0);
  EXPECT_DOUBLE_EQ(QSTR(1, 1), 10.0);
  EXPECT_DOUBLE_EQ(QSTR(2, 1), 15.0);
  EXPECT_DOUBLE_EQ(PR(1), 0.001);
  EXPECT_DOUBLE_EQ(QDTR(1), 6.0);
  EXPECT_DOUBLE_EQ(PRECIPITATION_TEMPERATURE(1), 4.0);
  step_to(2.0);
  EXPECT_DOUBLE_EQ(QSTR(1, 1), 20.0);
  EXPECT_DOUBLE_EQ(PR(1), 0.0);
  EXPECT_DOUBLE_EQ(QDTR(1), 8.0);
}

// The shade file: 29 fields per segment line from column 9; a negative shade
// factor means computed shading, 0 is a fixed full shade.
TEST_F(Inputs, ShadeLinesAndComputedShading) {
  m.build();
  m.write_surface_files(STEADY_WEATHER);
  std::string shade = tv::test::HEADER;
  for (int i = 1; i <= NSEGMENTS; ++i) {
    shade += tv::test::field("seg" + std::to_string(i));
    shade += tv::test::field(i == 2 ? -1.0 : i == 3 ? 0.0 : 0.8);
    for (int n = 2; n <= 27; ++n) shade += tv::test::field(0.01 * n);
    shade += tv::test::field(100.0) + tv::test::field(250.0) + "\n";
  }
  write_file("shade.npt", shade);
  open_and_read(0.0);
  EXPECT_TRUE(SHADE_CALC(2));
  EXPECT_FALSE(SHADE_CALC(3));
  EXPECT_FALSE(SHADE_CALC(4));
  EXPECT_DOUBLE_EQ(SHADE(2), -1.0);
  EXPECT_DOUBLE_EQ(SHADE(4), 0.8);
  EXPECT_DOUBLE_EQ(TREE_TOP_ELEVATION_LEFT(4), 0.02);
  EXPECT_DOUBLE_EQ(SHADE_DENSITY_RIGHT(4), 0.09);
  EXPECT_DOUBLE_EQ(TOPOGRAPHIC_ANGLE(4, 1), 0.10);
  EXPECT_DOUBLE_EQ(TOPOGRAPHIC_ANGLE(4, 18), 0.27);
  EXPECT_DOUBLE_EQ(SHADE_PERIOD_START_DAY(4), 100.0);
  EXPECT_DOUBLE_EQ(SHADE_PERIOD_END_DAY(4), 250.0);
  tv::test::release_inputs();

  // one segment line short: the file is refused, naming the missing line
  m.build();
  m.write_surface_files(STEADY_WEATHER);
  write_file("shade.npt", std::string(tv::test::HEADER) + "       1     1.0\n");
  try {
    open_and_read(0.0);
    ADD_FAILURE();
  } catch (const InputError& e) {
    EXPECT_EQ(e.message(),
              "Input error in shade.npt, line 5, columns 9-16, SHADE_INPUT: the file ends before the line of segment "
              "2 \"\"");
  }
}

// A negative wind speed or precipitation rate is refused on its record, in
// the first record as in one read ahead later: the evaporation's wind
// function has no value for it, and rain does not leave the water.
TEST_F(Inputs, NegativeWindSpeedAndPrecipitationAreRefused) {
  struct Case {
    const char* what;
    std::string file;
    std::vector<std::vector<double>> records;  // of that file
    std::string line;                          // the error's message
  };
  const std::vector<Case> cases = {
      {"wind in the first record", "met1.npt", {{0.0, 10.0, 5.0, -2.0, 1.0, 3.0}, {1000.0, 10.0, 5.0, 2.0, 1.0, 3.0}},
       "Input error in met1.npt, line 4, columns 25-32, WIND_SPEED_NEXT: a wind speed must not be negative \"  -2.000\""},
      {"wind read ahead",
       "met1.npt",
       {{0.0, 10.0, 5.0, 2.0, 1.0, 3.0}, {1.0, 10.0, 5.0, 2.0, 1.0, 3.0}, {2.0, 10.0, 5.0, -0.5, 1.0, 3.0}},
       "Input error in met1.npt, line 6, columns 25-32, WIND_SPEED_NEXT: a wind speed must not be negative \"  -0.500\""},
      {"precipitation read ahead", "pre1.npt", {{0.0, 0.001}, {1.0, 0.0}, {2.0, -0.001}},
       "Input error in pre1.npt, line 6, columns 9-16, PR_NEXT: a precipitation rate must not be negative \"  -0.001\""},
  };
  for (const Case& k : cases) {
    m.build();
    m.write_surface_files(STEADY_WEATHER);
    PRECIPITATION_ON(1) = true;
    write_file("pre1.npt", one_line_records({{0.0, 0.001}, {3000.0, 0.0}}));
    write_file("tpr1.npt", one_line_records({{0.0, 4.0}, {3000.0, 4.0}}));
    write_file(k.file, one_line_records(k.records));
    try {
      open_and_read(0.0);
      step_to(1.5);
      ADD_FAILURE() << k.what;
    } catch (const InputError& e) {
      EXPECT_EQ(e.message(), k.line) << k.what;
    }
    tv::test::release_inputs();
  }
}

}  // namespace
}  // namespace tv
