// A restarted run leaves the profile, spreadsheet, vector-plot and contour
// files as an uninterrupted run does. The example case runs from day 60 to
// day 100 here and writes a restart file at day 90; a run restarted from it over
// the stored files cuts each file back after day 90 and writes the rest again.
// In the zone layout the stored zones all stay and the restarted run's zones,
// numbered from 1, follow them.
#include <gtest/gtest.h>

#include <filesystem>
#include <map>
#include <sstream>
#include <vector>

#include "common/clock.h"
#include "common/run_state.h"
#include "common/units.h"
#include "driver/run_model.h"
#include "support/example_restart.h"
#include "test_support.h"

namespace tv {
namespace {

using namespace tv::testing;

const char* const PLOT_FILES[] = {"prf.opt", "spr.opt", "vpl.opt", "cpl.opt"};

void replace_once(std::string& text, const std::string& from, const std::string& to) {
  const std::size_t at = text.find(from);
  ASSERT_NE(at, std::string::npos) << from;
  text.replace(at, from.size(), to);
}

std::map<std::string, std::string> plot_files() {
  std::map<std::string, std::string> files;
  for (const char* n : PLOT_FILES) files[n] = read_file(n);
  return files;
}

void run_once() {
  run_operations() = default_run_operations();
  RESTART_REQUESTED = false;
  STOP_REQUESTED = false;
  Dialog dialog;
  RUN_MODEL(&dialog);
  ASSERT_EQ(STATUS_TEXT.trimmed(), "Normal termination at 08:00:00 on 12/21/26");
  EXPECT_EQ(units::open_count(), 0);
}

// The zones of a zone-layout file, each with its number blanked.
std::vector<std::string> zones(const std::string& text) {
  std::vector<std::string> out;
  std::istringstream in(text);
  for (std::string l; std::getline(in, l);) {
    if (l.rfind("ZONE", 0) == 0) out.emplace_back();
    if (out.empty()) continue;
    if (l.rfind("TEXT", 0) == 0) l.replace(l.find("ZN=") + 3, 4, "    ");
    out.back() += l + "\n";
  }
  return out;
}

TEST(CaseRestartPlots, RestartedRunLeavesThePlotFilesOfAnUninterruptedRun) {
  fix_clock_for_tests(ClockReading{2026, 12, 21, 8, 0, 0, 0});
  for (bool zone : {false, true}) {
    SCOPED_TRACE(zone ? "zone layout" : "classic layout");
    ScratchDir dir;
    for (const auto& f : std::filesystem::directory_iterator(TV_EXAMPLES_DIR "/reservoir"))
      std::filesystem::copy_file(f.path(), dir.path() / f.path().filename());
    std::string control = read_file("tv_con.npt");
    example_for_exact_restart(control);
    example_span(control, 60.0, 100.0);
    if (zone) replace_once(control, "CPL PLOT      ON       1     OFF", "CPL PLOT      ON       1      ON");
    write_file("tv_con.npt", control);
    run_once();
    ASSERT_TRUE(exists("rso90.opt"));
    const std::map<std::string, std::string> straight = plot_files();
    for (const auto& [name, text] : straight) ASSERT_FALSE(text.empty()) << name;

    // The same case restarted from day 90, over the files the run left.
    replace_once(control, "RESTART       ON       1     OFF", "RESTART       ON       1      ON");
    write_file("tv_con.npt", control);
    run_once();
    const std::map<std::string, std::string> restarted = plot_files();
    for (const char* n : PLOT_FILES) {
      if (zone && std::string(n) == "cpl.opt") continue;
      EXPECT_EQ(restarted.at(n), straight.at(n)) << n;
    }
    if (!zone) continue;
    // Every stored zone stays; the restarted run's zones are the straight
    // run's zones after day 90, numbered again from 1.
    const std::string& stored = straight.at("cpl.opt");
    const std::string& after = restarted.at("cpl.opt");
    ASSERT_EQ(after.substr(0, stored.size()), stored);
    const std::vector<std::string> all = zones(stored), appended = zones(after.substr(stored.size()));
    ASSERT_FALSE(appended.empty());
    ASSERT_LT(appended.size(), all.size());
    for (std::size_t z = 0; z < appended.size(); ++z)
      EXPECT_EQ(appended[z], all[all.size() - appended.size() + z]) << z;
    EXPECT_NE(after.find("ZN=   1, C=BLACK", stored.size()), std::string::npos);
  }
  fix_clock_for_tests(std::nullopt);
}

}  // namespace
}  // namespace tv
