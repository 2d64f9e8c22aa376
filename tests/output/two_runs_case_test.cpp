// The example case run twice in one process, as the window's Run button does:
// the second run starts clean, leaves no file open and nothing allocated, and
// writes the same outputs as the first.
#include <gtest/gtest.h>

#include <filesystem>
#include <map>

#include "common/array.h"
#include "common/clock.h"
#include "common/run_state.h"
#include "common/units.h"
#include "driver/run_model.h"
#include "support/example_restart.h"
#include "test_support.h"

namespace tv {
namespace {

using namespace tv::testing;

std::map<std::string, std::string> outputs() {
  std::map<std::string, std::string> files;
  for (const auto& f : std::filesystem::directory_iterator("."))
    // The restart files hold the processor times of their run: text outputs only.
    if (f.path().extension() == ".opt" && f.path().filename().string().rfind("rso", 0) != 0)
      files[f.path().filename().string()] = read_file(f.path().string());
  return files;
}

TEST(CaseTwoRuns, SecondRunInOneProcessStartsCleanAndAgrees) {
  ScratchDir dir;
  for (const auto& f : std::filesystem::directory_iterator(TV_EXAMPLES_DIR "/reservoir"))
    std::filesystem::copy_file(f.path(), dir.path() / f.path().filename());
  // Past the restart file of day 90 and the snapshots' change of interval.
  std::string control = read_file("tv_con.npt");
  example_span(control, 60.0, 91.0);
  write_file("tv_con.npt", control);
  fix_clock_for_tests(ClockReading{2026, 12, 21, 8, 0, 0, 0});
  run_operations() = default_run_operations();
  STOP_REQUESTED = false;
  RESTART_REQUESTED = false;

  std::map<std::string, std::string> first;
  for (int run = 1; run <= 2; ++run) {
    Dialog dialog;
    RUN_MODEL(&dialog);
    EXPECT_EQ(STATUS_TEXT.trimmed(), "Normal termination at 08:00:00 on 12/21/26") << "run " << run;
    EXPECT_FALSE(ERROR_STOP);
    EXPECT_EQ(units::open_count(), 0) << "run " << run;
    EXPECT_EQ(arrays_allocated(), 0) << "run " << run;
    EXPECT_EQ(array_bytes_allocated(), 0) << "run " << run;
    EXPECT_FALSE(exists("tv.err"));
    std::map<std::string, std::string> got = outputs();
    ASSERT_FALSE(got.empty());
    if (run == 1) {
      first = got;
      continue;
    }
    // The processor time printed at the end of the snapshot file differs from
    // run to run; everything before its statistics block must agree.
    ASSERT_EQ(got.size(), first.size());
    for (const auto& [name, text] : first) {
      std::string a = text, b = got[name];
      std::size_t cut = a.find("Total CPU runtime");
      if (cut != std::string::npos) {
        a = a.substr(0, cut);
        b = b.substr(0, std::min(cut, b.size()));
      }
      EXPECT_EQ(a, b) << name;
    }
  }
  fix_clock_for_tests(std::nullopt);
}

}  // namespace
}  // namespace tv
