// The example case of examples/reservoir run with its boundary files: whole,
// with a file cut short before the end day, and with a malformed number. The
// run is the model thread's own, in this process, with the output files left
// out: the outputs read the grid, which initialisation does not build yet.
#include <gtest/gtest.h>

#include <filesystem>
#include <sstream>
#include <string>

#include "boundary/input_files.h"
#include "common/clock.h"
#include "common/run_state.h"
#include "common/unit_numbers.h"
#include "model/run_model.h"
#include "test_support.h"

namespace tv {
namespace {

using namespace tv::testing;

class CaseExampleInputs : public ::testing::Test {
 protected:
  void SetUp() override {
    fix_clock_for_tests(ClockReading{2026, 12, 21, 14, 5, 9, 123});
    RunOperations ops = default_run_operations();
    ops.open_output_files = [] {};
    ops.write_outputs = [] {};
    ops.write_restart = [](const std::string&) {};
    ops.show_run_end = [this](Dialog*, const Text<72>& t, int) { final_text = t.trimmed(); };
    run_operations() = ops;
  }
  void TearDown() override {
    run_operations() = default_run_operations();
    fix_clock_for_tests(std::nullopt);
  }
  void run() {
    Dialog dialog;
    RUN_MODEL(&dialog);
  }
  std::string final_text;
};

void copy_example(const ScratchDir& dir) {
  for (const auto& f : std::filesystem::directory_iterator(TV_EXAMPLES_DIR "/reservoir"))
    std::filesystem::copy_file(f.path(), dir.path() / f.path().filename());
}

// The lines of a file up to and including the first that begins with prefix.
std::string lines_through(const std::string& text, const std::string& prefix) {
  std::istringstream in(text);
  std::string line, kept;
  while (std::getline(in, line)) {
    kept += line + "\n";
    if (line.rfind(prefix, 0) == 0) break;
  }
  return kept;
}

TEST_F(CaseExampleInputs, ReservoirRunsWithItsBoundaryFiles) {
  ScratchDir dir;
  copy_example(dir);
  run();
  EXPECT_EQ(final_text, "Normal termination at 14:05:09 on 12/21/26");
  EXPECT_DOUBLE_EQ(JDAY, 120.0);
  // shade, wind sheltering, meteorology, withdrawals, the tributary's three
  // files, then three inflow files of each branch and the dam's outflows
  EXPECT_EQ(LAST_UNIT - INPUT_UNIT_START + 1, 14);
  EXPECT_FALSE(exists("tv.err"));
  EXPECT_FALSE(exists("tv.wrn"));
}

// Meteorology, an inflow and an outflow file each cut after day 90 of the run
// from 60 to 120: the run completes on the last record, with one warning.
TEST_F(CaseExampleInputs, BoundaryFileEndingBeforeTheEndDayLeavesItsLastRecordWithAWarning) {
  for (const char* name : {"met.npt", "qin_br1.npt", "qot_br1.npt"}) {
    ScratchDir dir;
    copy_example(dir);
    write_file(name, lines_through(read_file(name), "    90.0"));
    run();
    EXPECT_EQ(final_text, "Normal termination at 14:05:09 on 12/21/26") << name;
    EXPECT_FALSE(exists("tv.err")) << name;
    EXPECT_EQ(read_file("tv.wrn"), "Input file " + std::string(name) +
                                       " ends after its record of day 90.000; that record stays in force to the end "
                                       "of the run\n");
  }
}

TEST_F(CaseExampleInputs, MalformedNumberInTheTributaryFileEndsWithItsLine) {
  ScratchDir dir;
  copy_example(dir);
  std::string text = read_file("qtr_tr1.npt");
  const std::string good = "    75.0    2.67\n";
  ASSERT_NE(text.find(good), std::string::npos);
  text.replace(text.find(good), good.size(), "    75.0    2,67\n");
  write_file("qtr_tr1.npt", text);
  run();
  EXPECT_EQ(final_text, "Input error - see tv.err");
  EXPECT_EQ(read_file("tv.err"),
            "Input error in qtr_tr1.npt, line 20, columns 9-16, QTR_NEXT: not a number \"    2,67\"\n");
}

}  // namespace
}  // namespace tv
