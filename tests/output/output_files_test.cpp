// The output files at run start and their cut-back on a restarted run, and
// the details of the snapshot and time-series layouts that the golden
// fixture does not reach.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "common/clock.h"
#include "common/errors.h"
#include "common/text_io.h"
#include "common/units.h"
#include "output/finish_run.h"
#include "output/output_files.h"
#include "output/output_pass.h"
#include "output/output_text.h"
#include "output/snapshot_file.h"
#include "output/snapshot_tables.h"
#include "output/time_series_files.h"
#include "output_fixture.h"
#include "test_support.h"

namespace tv {
namespace {

using namespace tv::testing;

class OutputFiles : public ::testing::Test {
 protected:
  void SetUp() override {
    fix_clock_for_tests(ClockReading{2010, 7, 3, 9, 5, 0, 0});
    build_output_fixture();
    ASSERT_TRUE(open_error_file());
    ASSERT_TRUE(open_warning_file());
  }
  void TearDown() override {
    FINISH_RUN();
    units::close_all();
    fix_clock_for_tests(std::nullopt);
  }
  ScratchDir dir;
};

// The run's output files closed, so that the next opening finds its units free.
void close_output_files() {
  units::close(SNAPSHOT_UNIT(1));
  for (int j = 1; j <= TIME_SERIES_UNIT.ubound(1); ++j) units::close(TIME_SERIES_UNIT(j));
}

// Lines of a text, without their ends.
std::vector<std::string> lines_of(const std::string& s) {
  std::vector<std::string> v;
  size_t p = 0;
  while (p < s.size()) {
    size_t e = s.find('\n', p);
    v.push_back(s.substr(p, e - p));
    p = e + 1;
  }
  return v;
}

std::string line_after(const std::string& s, const std::string& head, int n = 0) {
  std::vector<std::string> v = lines_of(s);
  for (size_t i = 0; i < v.size(); ++i)
    if (v[i].rfind(head, 0) == 0 && i + n < v.size()) return v[i + n];
  return "(missing)";
}

TEST_F(OutputFiles, NamesOfTheBuiltFiles) {
  EXPECT_EQ(kinetic_flux_file_name(3), "kflux_jw3.opt");
  EXPECT_EQ(kinetic_flux_file_name(12), "kflux_jw12.opt");
  EXPECT_EQ(RESTART_OUT_FILE_NAME(12.9), "rso12.opt");
  EXPECT_EQ(RESTART_OUT_FILE_NAME(5.2), "rso5.opt");
  EXPECT_EQ(time_series_file_name("tsr.opt", 4, 1, 12), "tsr_1_seg12.opt");
  EXPECT_EQ(time_series_file_name("tsr", 0, 1, 7), "_1_seg7.opt");
  EXPECT_EQ(time_series_file_name("out.d/tsr.opt", 4, 1, 7), "out_1_seg7.opt");
  EXPECT_EQ(time_series_file_name(".opt", 1, 2, 30), "_2_seg30.opt");
  // Each entry's name is built in the place of the one before it, with the
  // prefix of the base name's first ".".
  EXPECT_EQ(time_series_file_names("tsr.opt", {9, 13}),
            (std::vector<std::string>{"tsr_1_seg9.opt", "tsr_2_seg13.opt"}));
  EXPECT_EQ(withdrawal_output_file_name(1, 8), "qwo_8.opt");
  EXPECT_EQ(withdrawal_output_file_name(4, 12), "dwo_12.opt");
  for (const char* name : {"rso5.opt", "rso120.opt", "rso-3.opt"}) EXPECT_TRUE(is_restart_out_file_name(name)) << name;
  for (const char* name : {"rso.opt", "rso05.opt", "rso5.opt.tmp", "rso+5.opt", "rsox.opt", "./rso5.opt"})
    EXPECT_FALSE(is_restart_out_file_name(name)) << name;
}

TEST_F(OutputFiles, KineticFluxFileOfEveryFluxWaterbodyAndUnitNumbers) {
  FLUX_OUTPUT_ON(1) = true;
  FLUX_TABLE_FILE(1) = "flux.opt";
  OPEN_OUTPUT_FILES();
  ASSERT_FALSE(ERROR_STOP);
  EXPECT_TRUE(exists("kflux_jw1.opt"));
  EXPECT_TRUE(exists("flux.opt"));
  // One waterbody: 40-42 bathymetry and profiles, 43 graph.npt, then the
  // seven output kinds of the waterbody and the two time-series entries.
  EXPECT_EQ(SNAPSHOT_UNIT(1), 44);
  EXPECT_EQ(KINETIC_FLUX_UNIT(1), 50);
  EXPECT_EQ(units::get(50)->path(), "kflux_jw1.opt");
  EXPECT_EQ(units::get(TIME_SERIES_UNIT(2))->path(), "tsr_2_seg8.opt");
}

TEST_F(OutputFiles, NewRunWritesOverAnOldSnapshotFile) {
  write_file("snapshot.opt", "old contents\nof an earlier run\n");
  OPEN_OUTPUT_FILES();
  units::close(SNAPSHOT_UNIT(1));
  EXPECT_EQ(read_file("snapshot.opt"), "");
}

// A stored snapshot file with blocks at three iteration counts, one of them
// with the limiting-timestep lines, and a line between blocks.
std::string stored_snapshot(const std::vector<int>& counts) {
  std::string s;
  for (int nit : counts) {
    NIT = nit;
    LIMITING_TIMESTEP_PRINT_ON(1) = nit == 200;
    s += SNAPSHOT_BLOCK_HEAD() + "  a line between blocks\n";
  }
  return s;
}

TEST_F(OutputFiles, RestartedSnapshotKeepsTheBlocksUpToTheRestoredIteration) {
  const std::string stored = stored_snapshot({100, 200, 300});
  const std::string up_to_200 = stored.substr(0, stored.find("TARNVALE V3.6", stored.find("[NIT] =       200")));
  struct Case {
    int restored_nit;
    std::string expected;
  } cases[] = {{200, up_to_200}, {300, stored}, {400, stored}, {50, ""}};
  for (const Case& c : cases) {
    write_file("snapshot.opt", stored);
    RESTART_IN = true;
    NIT = c.restored_nit;
    TIME_SERIES_OUTPUT_ON = false;
    OPEN_OUTPUT_FILES();
    ASSERT_FALSE(ERROR_STOP);
    units::close(SNAPSHOT_UNIT(1));
    EXPECT_EQ(read_file("snapshot.opt"), c.expected) << "restored NIT " << c.restored_nit;
  }
  // A stored file that is gone: the restarted run starts an empty one.
  std::filesystem::remove("snapshot.opt");
  OPEN_OUTPUT_FILES();
  units::close(SNAPSHOT_UNIT(1));
  EXPECT_TRUE(exists("snapshot.opt"));
  EXPECT_EQ(read_file("snapshot.opt"), "");
}

TEST_F(OutputFiles, RestartedSnapshotDropsTheClosingOfTheStoppedRun) {
  // The stopped run ends its file with the termination text and the run
  // statistics after its last block; a closing that later blocks follow is
  // an earlier run's and stays.
  STATUS_TEXT = "Execution stopped at 09:05:00 on 07/03/10";
  const std::string closing = END_OF_RUN_BLOCK();
  const std::string kept = stored_snapshot({100, 200});
  const std::string older = kept + closing + stored_snapshot({300});
  struct Case {
    std::string stored;
    int restored_nit;
    std::string expected;
  } cases[] = {{kept + closing, 200, kept}, {older, 300, older}, {older, 400, older}};
  for (const Case& c : cases) {
    write_file("snapshot.opt", c.stored);
    RESTART_IN = true;
    NIT = c.restored_nit;
    TIME_SERIES_OUTPUT_ON = false;
    OPEN_OUTPUT_FILES();
    ASSERT_FALSE(ERROR_STOP);
    units::close(SNAPSHOT_UNIT(1));
    EXPECT_EQ(read_file("snapshot.opt"), c.expected) << "restored NIT " << c.restored_nit;
  }
}

TEST_F(OutputFiles, RestartedSnapshotDropsTheGridRecordsOfLaterSteps) {
  // A layer added in the step after 150 accepted steps: its record (an empty
  // line and the line of stars with the steps before it) was written after a
  // restart point at NIT 150 and is written again by the continued run.
  const std::string record =
      "\n *************    Add layer 2 at Julian day = 1.250   NIT = 150  IZMIN =2*************\n";
  const std::string first = stored_snapshot({100});
  const std::string second = stored_snapshot({200});
  struct Case {
    int restored_nit;
    std::string expected;
  } cases[] = {{150, first}, {151, first + record}, {200, first + record + second}};
  for (const Case& c : cases) {
    write_file("snapshot.opt", first + record + second);
    RESTART_IN = true;
    NIT = c.restored_nit;
    TIME_SERIES_OUTPUT_ON = false;
    OPEN_OUTPUT_FILES();
    ASSERT_FALSE(ERROR_STOP);
    units::close(SNAPSHOT_UNIT(1));
    EXPECT_EQ(read_file("snapshot.opt"), c.expected) << "restored NIT " << c.restored_nit;
  }
}

TEST_F(OutputFiles, RestartedTimeSeriesKeepsTheRecordsUpToTheRestoredDay) {
  // The new run writes three records (days 140.25, 140.5, 140.75).
  OPEN_OUTPUT_FILES();
  for (double day : {140.25, 140.5, 140.75}) {
    JDAY = day;
    WRITE_TIME_SERIES();
  }
  close_output_files();
  const std::string stored = read_file("tsr_1_seg3.opt");
  ASSERT_EQ(lines_of(stored).size(), 15u);
  // Restart at day 140.5 (and at 140.5004, which prints as 140.500): the
  // record of the restart day stays, the later one goes; the continued run
  // appends its next record after it.
  for (double restored : {140.5, 140.5004}) {
    write_file("tsr_1_seg3.opt", stored);
    TIME_SERIES_FILE = "tsr.opt";
    RESTART_IN = true;
    JDAY = restored;
    OPEN_OUTPUT_FILES();
    ASSERT_FALSE(ERROR_STOP);
    JDAY = 140.625;
    WRITE_TIME_SERIES();
    close_output_files();
    std::vector<std::string> lines = lines_of(read_file("tsr_1_seg3.opt"));
    ASSERT_EQ(lines.size(), 15u);
    EXPECT_EQ(lines[12].substr(0, 10), "   140.250");
    EXPECT_EQ(lines[13].substr(0, 10), "   140.500");
    EXPECT_EQ(lines[14].substr(0, 10), "   140.625");
  }
  // A restart after every stored record appends.
  write_file("tsr_1_seg3.opt", stored);
  TIME_SERIES_FILE = "tsr.opt";
  JDAY = 141.0;
  OPEN_OUTPUT_FILES();
  close_output_files();
  EXPECT_EQ(read_file("tsr_1_seg3.opt"), stored);
}

TEST_F(OutputFiles, TimeSeriesLayerFollowsTheDepthBelowTheSurface) {
  struct Case {
    double depth;
    bool ice;
    std::string t2;  // columns 31-40: T1 of the chosen layer, or no record
  } cases[] = {
      {0.0, false, "     14.71"},  // the surface layer 2
      {1.3, false, "     14.21"},  // exactly the bottom of layer 2: layer 3
      {4.0, false, "     13.71"},  // layer 4
      {4.3, true, ""},             // at the segment's bottom: no record
      {-2.7, false, "     14.71"},  // minus a layer number: layer 2
  };
  TIME_SERIES_SEGMENT_COUNT = 1;
  for (const Case& c : cases) {
    TIME_SERIES_FILE = "tsr.opt";
    TIME_SERIES_OUTPUT_DEPTH(1) = c.depth;
    ICE_ON = c.ice;
    OPEN_OUTPUT_FILES();
    WRITE_TIME_SERIES();
    close_output_files();
    std::vector<std::string> lines = lines_of(read_file("tsr_1_seg3.opt"));
    EXPECT_EQ(lines[11].find("   ICETH") != std::string::npos, c.ice);
    if (c.t2.empty()) {
      EXPECT_EQ(lines.size(), 12u) << c.depth;
    } else {
      ASSERT_EQ(lines.size(), 13u) << c.depth;
      EXPECT_EQ(lines[12].substr(30, 10), c.t2) << c.depth;
      EXPECT_EQ(lines[12].size(), 120u);
    }
  }
}

TEST_F(OutputFiles, TributaryListsContinueOnFurtherLines) {
  // 25 tributary entries: 11, 11 and 3 values; the continuation lines start
  // at column 25 and carry flows and temperatures with one decimal.
  FINISH_RUN();
  build_output_fixture(25);
  NTRIBUTARIES_IN_STEP = 25;
  for (int i = 1; i <= 25; ++i) {
    ITR(i) = i;
    TRIBUTARY_TOP_LAYER(i) = 2;
    TRIBUTARY_BOTTOM_LAYER(i) = 3;
    QTR(i) = i + 0.3;
    TTR(i) = 10.0;
  }
  const std::string s = SNAPSHOT_BLOCK_HEAD();
  const std::string cont(24, ' ');
  std::string first = "     Segment     [ITR] =", second = cont, third = cont;
  for (int i = 1; i <= 25; ++i) (i <= 11 ? first : i <= 22 ? second : third) += edit_I(i, 8);
  EXPECT_EQ(line_after(s, "     Segment     [ITR] =", 0), first);
  EXPECT_EQ(line_after(s, "     Segment     [ITR] =", 1), second);
  EXPECT_EQ(line_after(s, "     Segment     [ITR] =", 2), third);
  EXPECT_EQ(line_after(s, "     Layer      [KTWB] = ", 0),
            "     Layer      [KTWB] = 2-3  2-3  2-3  2-3  2-3  2-3  2-3  2-3  2-3  2-3  2-3");
  EXPECT_EQ(line_after(s, "     Layer      [KTWB] = ", 2), cont + "2-3  2-3  2-3");
  EXPECT_EQ(line_after(s, "     Inflow      [QTR] =", 0).substr(24, 16), "    1.30    2.30");
  EXPECT_EQ(line_after(s, "     Inflow      [QTR] =", 1).substr(0, 40), cont + "    12.3    13.3");
  EXPECT_EQ(line_after(s, "     Temperature [TTR] =", 2), cont + "    10.0    10.0    10.0");
  EXPECT_EQ(line_after(s, "     Temperature [TTR] =", 3), "");
}

TEST_F(OutputFiles, WithdrawalOfExactlyTwelveLayersAndWithoutFlow) {
  FINISH_RUN();
  build_output_fixture(1, 14);
  WD_TOP_LAYER(1) = 2;
  WD_BOTTOM_LAYER(1) = 13;
  std::string layers = "       Layer              [KWD] =", flows = "       Outflow (m^3/sec)  [QSW] =";
  for (int k = 2; k <= 13; ++k) {
    QSW(k, 1) = 0.25 * k;
    layers += edit_I(k, 7);
    flows += edit_F(0.25 * k, 7, 2);
  }
  std::string s = SNAPSHOT_BLOCK_HEAD();
  EXPECT_EQ(line_after(s, "       Layer              [KWD] =", 0), layers);
  EXPECT_EQ(line_after(s, "       Layer              [KWD] =", 1), "");
  EXPECT_EQ(line_after(s, "       Layer              [KWD] =", 2), flows);
  EXPECT_EQ(line_after(s, "       Layer              [KWD] =", 3), "");
  QWD(1) = 0.0;
  s = SNAPSHOT_BLOCK_HEAD();
  EXPECT_EQ(line_after(s, "       Layer              [KWD] =", 0), "       Layer              [KWD] =");
  EXPECT_EQ(line_after(s, "       Layer              [KWD] =", 1), "       Outflow (m^3/sec)  [QSW] =   0.00");
  EXPECT_EQ(line_after(s, "       Layer              [KWD] =", 2), "");
  EXPECT_EQ(line_after(s, "       Layer              [KWD] =", 3), "1Constituent Inflow Concentrations");
}

TEST_F(OutputFiles, TablesOpenANewPageWhenTheCountPassesSeventyTwo) {
  // 20 layers with the surface in layer 2: 61 lines after the first table,
  // 90 after the second, so the third opens a page.
  FINISH_RUN();
  build_output_fixture(1, 20);
  JW = 1;
  const std::string t = PRINT_SNAPSHOT_TABLES(JDAY, 5, 4, SNAPSHOT_OUTPUT_SEGMENTS);
  std::vector<size_t> headers;
  for (size_t p = t.find("1Output fixture"); p != std::string::npos; p = t.find("1Output fixture", p + 1))
    headers.push_back(p);
  ASSERT_EQ(headers.size(), 2u);
  EXPECT_LT(t.find("Temperature, C"), headers[1]);
  EXPECT_GT(t.find("Total dissolved solids"), headers[1]);
}

TEST_F(OutputFiles, AnEmptySegmentListStillWritesEveryTable) {
  JW = 1;
  const std::string t = PRINT_SNAPSHOT_TABLES(JDAY, 0, 4, SNAPSHOT_OUTPUT_SEGMENTS);
  EXPECT_EQ(line_after(t, "          Water Surface, m", 2), "");
  EXPECT_EQ(line_after(t, "          Water Surface, m", 3), "");
  EXPECT_EQ(line_after(t, " Layer  Depth", 0), " Layer  Depth");
  EXPECT_EQ(line_after(t, " Layer  Depth", 1), "    2    0.65");
  // A single listed segment is printed even upstream of CUS.
  SNAPSHOT_OUTPUT_SEGMENTS(1, 1) = 2;
  const std::string one = PRINT_SNAPSHOT_TABLES(JDAY, 1, 4, SNAPSHOT_OUTPUT_SEGMENTS);
  EXPECT_EQ(line_after(one, " Layer  Depth", 0), " Layer  Depth         2");
}

TEST(GraphFormatCells, OneNumericDescriptorIntoTenColumns) {
  struct Case {
    const char* format;
    double value;
    const char* cell;
  } cases[] = {
      {"(F10.3)", 1.5, "     1.500"},
      {"(F8.2)   ", 1.5, "    1.50  "},
      {"(1PE10.3)", 1234.5, " 1.234E+03"},
      {"(e10.3)", 0.05, " 0.500E-01"},
      {"(G10.3)", 12.5, "  12.5    "},
      {"(F5.1)", 12345.6, "*****     "},
      {"(F12.3)", 1.5, "**********"},
      {"(F10.3", 1.5, "**********"},
      {"(F10.3,F5.1)", 1.5, "**********"},
      {"(A10)", 1.5, "**********"},
      {"(I10)", 1.5, "**********"},
      {"", 1.5, "**********"},
  };
  for (const Case& c : cases) EXPECT_EQ(graph_format_text(c.format, c.value), c.cell) << c.format;
  EXPECT_EQ(graph_format_text("(I6)", int64_t{3}), "     3    ");
  EXPECT_EQ(graph_format_text("(F8.2)", int64_t{3}), "**********");
}

}  // namespace
}  // namespace tv
