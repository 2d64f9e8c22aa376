// The example case of examples/reservoir run by the program with its boundary
// files: whole, with a file cut short before the end day, and with a malformed
// number.
#include <gtest/gtest.h>

#include <filesystem>
#include <sstream>
#include <string>

#include "support/example_restart.h"
#include "test_support.h"

namespace tv {
namespace {

using namespace tv::testing;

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

TEST(CaseExampleInputs, ReservoirRunsWithItsBoundaryFiles) {
  ScratchDir dir;
  copy_example(dir);
  ProgramResult r = run_program(TV_PROGRAM);
  EXPECT_EQ(r.exit_status, 0);
  EXPECT_EQ(r.output.substr(0, 32), "Executing\nNormal termination at ");
  EXPECT_FALSE(exists("tv.err"));
  // The spring flood stays within the layers above the spillway crest.
  EXPECT_FALSE(exists("tv.wrn")) << read_file("tv.wrn");
}

// Meteorology, an inflow and an outflow file each cut before the end of the
// run, which ends on day 100 here: the run completes on the last record, with
// one warning.
// The outflow file is cut after the flood release has ended: held at the
// flood release to the end, the outlets and the spillway would draw the
// reservoir below its surface layer.
TEST(CaseExampleInputs, BoundaryFileEndingBeforeTheEndDayLeavesItsLastRecordWithAWarning) {
  const struct {
    const char* name;
    const char* last_day;  // as the file writes it, and as the warning does
    const char* warned_day;
  } cuts[] = {{"met.npt", "90.0", "90.000"}, {"qin_br1.npt", "90.0", "90.000"}, {"qot_br1.npt", "96.0", "96.000"}};
  for (const auto& cut : cuts) {
    const char* name = cut.name;
    ScratchDir dir;
    copy_example(dir);
    write_file(name, lines_through(read_file(name), "    " + std::string(cut.last_day)));
    std::string control = read_file("tv_con.npt");
    example_span(control, 60.0, 100.0);
    write_file("tv_con.npt", control);
    ProgramResult r = run_program(TV_PROGRAM);
    EXPECT_EQ(r.exit_status, 0) << name;
    EXPECT_EQ(r.output.substr(0, 32), "Executing\nNormal termination at ") << name;
    EXPECT_FALSE(exists("tv.err")) << name;
    EXPECT_EQ(read_file("tv.wrn"), "Input file " + std::string(name) + " ends after its record of day " +
                                       cut.warned_day + "; that record stays in force to the end of the run\n");
  }
}

TEST(CaseExampleInputs, MalformedNumberInTheTributaryFileEndsWithItsLine) {
  ScratchDir dir;
  copy_example(dir);
  std::string text = read_file("qtr_tr1.npt");
  const std::string good = "    75.0    2.67\n";
  ASSERT_NE(text.find(good), std::string::npos);
  text.replace(text.find(good), good.size(), "    75.0    2,67\n");
  write_file("qtr_tr1.npt", text);
  ProgramResult r = run_program(TV_PROGRAM);
  EXPECT_NE(r.exit_status, 0);
  EXPECT_EQ(r.output, "Executing\nInput error - see tv.err\n");
  EXPECT_EQ(read_file("tv.err"),
            "Input error in qtr_tr1.npt, line 20, columns 9-16, QTR_NEXT: not a number \"    2,67\"\n");
}

}  // namespace
}  // namespace tv
