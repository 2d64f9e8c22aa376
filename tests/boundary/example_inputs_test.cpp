// The example case of examples/reservoir run by the program with its boundary
// files, and with its meteorology cut short before the end day.
#include <gtest/gtest.h>

#include <filesystem>
#include <sstream>
#include <string>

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
  EXPECT_FALSE(exists("tv.wrn"));
}

TEST(CaseExampleInputs, MeteorologyEndingBeforeTheEndDayLeavesItsLastRecordWithAWarning) {
  ScratchDir dir;
  copy_example(dir);
  write_file("met.npt", lines_through(read_file("met.npt"), "    90.0"));
  ProgramResult r = run_program(TV_PROGRAM);
  EXPECT_EQ(r.exit_status, 0);
  EXPECT_EQ(r.output.substr(0, 32), "Executing\nNormal termination at ");
  EXPECT_FALSE(exists("tv.err"));
  EXPECT_EQ(read_file("tv.wrn"),
            "Input file met.npt ends after its record of day 90.000; that record stays in force to the end of the "
            "run\n");
}

}  // namespace
}  // namespace tv
