// Every output file of a whole run is the same on one thread and on teams of
// three and four: the example reservoir (shortened to its first day), whose
// loops stay on the calling thread, and a channel with tracers just large
// enough that the hydrodynamic loops run on the team, under three closures.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <map>
#include <regex>
#include <set>
#include <string>

#include "common/parallel_loop.h"
#include "support/tracer_channel.h"
#include "test_support.h"

namespace tv {
namespace {

using namespace tv::testing;

// Names of the files in the current directory.
std::set<std::string> file_names() {
  std::set<std::string> names;
  for (const auto& f : std::filesystem::directory_iterator(".")) names.insert(f.path().filename().string());
  return names;
}

// Runs the program in the current directory and returns the files it wrote,
// with the time of day and the processor time that the texts name blanked;
// the restart files, which hold the processor times in binary, are left out.
std::map<std::string, std::string> run_outputs() {
  static const std::regex stamp(
      "(Model run at|Normal termination at) \\d\\d:\\d\\d:\\d\\d on \\d\\d/\\d\\d/\\d\\d|Total CPU runtime +=[ 0-9.]+min");
  const std::set<std::string> inputs = file_names();
  const ProgramResult r = run_program(TV_PROGRAM);
  EXPECT_EQ(r.exit_status, 0) << r.output;
  EXPECT_FALSE(exists("tv.err"));
  std::map<std::string, std::string> files;
  for (const std::string& name : file_names())
    if (!inputs.count(name) && name.rfind("rso", 0) != 0)
      files[name] = std::regex_replace(read_file(name), stamp, "");
  return files;
}

// The example reservoir from day 60 to day 61 on `threads` threads.
std::map<std::string, std::string> example_outputs(int threads) {
  ScratchDir dir;
  for (const auto& f : std::filesystem::directory_iterator(TV_EXAMPLES_DIR "/reservoir"))
    std::filesystem::copy_file(f.path(), dir.path() / f.path().filename());
  std::string text = read_file("tv_con.npt");
  // NTHREAD in columns 41-48 of the GRID card's data line, TMEND in columns
  // 17-24 of the TIME CON card's
  const std::size_t grid = text.find("\nGRID ", text.find("\nGRID ") + 1) + 1;
  const std::size_t time = text.find("\nTIME CON", text.find("\nTIME CON") + 1) + 1;
  EXPECT_EQ(text.substr(grid + 40, 8), "       1");
  EXPECT_EQ(text.substr(time + 16, 8), "   120.0");
  text.replace(grid + 40, 8, f8(std::to_string(threads)));
  text.replace(time + 16, 8, "    61.0");
  write_file("tv_con.npt", text);
  return run_outputs();
}

// The channel under the turbulence closure `closure` (the card's 8 columns).
std::map<std::string, std::string> channel_outputs(int threads, const std::string& closure) {
  ScratchDir dir;
  TracerChannel t;
  t.water_layers = 20;
  // every loop over the faces of the branch reaches the team's threshold
  t.segments = static_cast<int>(PARALLEL_MIN_CELLS / (t.water_layers + 1)) + 8;
  t.tracers = 2;
  t.threads = threads;
  t.days = 0.01;
  write_tracer_channel(t);
  // the closure word in columns 9-16 of the EDDY VISC card's data line
  std::string text = read_file("tv_con.npt");
  const std::size_t card = text.find("\nEDDY VIS ") + 1;
  EXPECT_EQ(text.substr(card + 8, 8), "  MIXLEN");
  text.replace(card + 8, 8, closure);
  write_file("tv_con.npt", text);
  return run_outputs();
}

// The channel runs each closure: the mixing length of every face side by
// side, the k-epsilon closure column by column on the team, and the one with
// the wall function as a sweep along the branch on one thread of the team.
TEST(CaseThreadCounts, ExampleAndChannelWriteTheSameFilesOnOneThreeAndFourThreads) {
  for (const char* closure : {"", "  MIXLEN", "     TKE", "    TKE1"}) {
    const bool channel = *closure != '\0';
    SCOPED_TRACE(channel ? "channel, \"" + std::string(closure) + "\"" : std::string("example"));
    const auto run = [&](int threads) { return channel ? channel_outputs(threads, closure) : example_outputs(threads); };
    const std::map<std::string, std::string> one = run(1);
    ASSERT_GE(one.size(), channel ? 3u : 10u);
    for (int threads : {3, 4}) {
      const std::map<std::string, std::string> team = run(threads);
      ASSERT_EQ(team.size(), one.size()) << threads;
      for (const auto& [name, text] : one) {
        ASSERT_TRUE(team.count(name)) << name;
        EXPECT_TRUE(team.at(name) == text) << name << " differs on " << threads << " threads";
      }
    }
  }
}

}  // namespace
}  // namespace tv
