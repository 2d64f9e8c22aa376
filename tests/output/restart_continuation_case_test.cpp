// A run of moving water stopped and continued from its restart file goes on
// exactly as the uninterrupted run: the same snapshot and time-series lines
// from the restart point on and the same state, bit for bit, at the end;
// whether it is continued by the window's Restart from rso.opt or by the
// control file's restart switch from a scheduled file. A restart file that a
// run cannot use ends the run before its first step with its tv.err line.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <filesystem>
#include <functional>
#include <map>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

#include "common/clock.h"
#include "common/errors.h"
#include "common/model_arrays.h"
#include "common/restart_codec.h"
#include "common/run_state.h"
#include "common/units.h"
#include "driver/end_of_step_update.h"
#include "driver/run_model.h"
#include "output/finish_run.h"
#include "output/output_pass.h"
#include "output/restart_records.h"
#include "support/hydro_run.h"
#include "support/restart_cases.h"
#include "test_support.h"

namespace tv {
namespace {

using namespace tv::testing;

// The bytes of every restart item as the run ends, by name: the processor
// times, which no two runs share, left out.
struct StateBytes {
  std::map<std::string, std::vector<char>> items;
  void record(int) {}
  template <class T>
  void operator()(const char* name, const T& item) {
    const std::string n = name;
    if (n == "CPU_SECONDS" || n == "CPU_START_SECONDS") return;
    restart_encode(items[n], item);
  }
};

struct RunOutcome {
  std::string status;
  std::map<std::string, std::string> files;  // snapshot and time-series files
  std::map<std::string, std::vector<char>> state;
  int steps = 0;  // attempts begun in this run
};

std::map<std::string, std::string> output_files() {
  std::map<std::string, std::string> files;
  for (const auto& f : std::filesystem::directory_iterator(".")) {
    const std::string name = f.path().filename().string();
    if (name.rfind("tsr_", 0) == 0 || name == "snp1.npt") files[name] = read_file(name);
  }
  return files;
}

// Run the case of the current directory; `stop_day` > 0 stops it after the
// first step that reaches that day, `restart` presses Restart, `customise`
// may replace further operations.
RunOutcome run(double stop_day = 0.0, bool restart = false,
               const std::function<void(RunOperations&)>& customise = {}) {
  RunOutcome o;
  run_operations() = default_run_operations();
  RunOperations& ops = run_operations();
  if (customise) customise(ops);
  if (stop_day > 0.0)
    ops.end_of_step_update = [stop_day] {
      END_OF_STEP_UPDATE();
      if (JDAY >= stop_day) STOP_REQUESTED = true;
    };
  ops.assemble_sources_sinks = [&o, inner = ops.assemble_sources_sinks] {
    ++o.steps;
    inner();
  };
  ops.finish_run = [&o, inner = ops.finish_run] {
    StateBytes s;
    visit_restart_records(s);
    o.state = s.items;
    inner();
  };
  STOP_REQUESTED = false;
  RESTART_REQUESTED = restart;
  Dialog dialog;
  RUN_MODEL(&dialog);
  RESTART_REQUESTED = false;
  STOP_REQUESTED = false;
  run_operations() = default_run_operations();
  o.status = STATUS_TEXT.trimmed();
  o.files = output_files();
  // the tests that follow in this process start from clean flags
  ERROR_STOP = false;
  return o;
}

// A file's text without the end block's processor time, which no two runs share.
std::string without_cpu_time(const std::string& text) {
  std::string out;
  std::size_t at = 0;
  while (at < text.size()) {
    std::size_t end = text.find('\n', at);
    end = end == std::string::npos ? text.size() : end + 1;
    const std::string line = text.substr(at, end - at);
    if (line.rfind("  Total CPU runtime", 0) != 0) out += line;
    at = end;
  }
  return out;
}


// The names of the items whose bytes differ.
std::string differing_items(const RunOutcome& expected, const RunOutcome& actual) {
  std::string names;
  for (const auto& [name, bytes] : expected.state) {
    auto it = actual.state.find(name);
    if (it == actual.state.end() || it->second != bytes) names += name + " ";
  }
  return names;
}

void expect_same_continuation(const RunOutcome& whole, const RunOutcome& continued) {
  EXPECT_EQ(continued.status, whole.status);
  ASSERT_EQ(continued.files.size(), whole.files.size());
  for (const auto& [name, text] : whole.files) {
    SCOPED_TRACE(name);
    auto it = continued.files.find(name);
    ASSERT_NE(it, continued.files.end());
    EXPECT_EQ(first_difference(without_cpu_time(text), without_cpu_time(it->second)), "");
  }
  // NIT, JDAY, DLT, NV, the balance sums and every other restart item, bit
  // for bit.
  EXPECT_EQ(differing_items(whole, continued), "");
  // the continuation ran the second half only
  EXPECT_GT(continued.steps, 0);
  EXPECT_LT(continued.steps, whole.steps);
}

void copy_into(const std::filesystem::path& from, const std::string& name) {
  std::filesystem::copy_file(from / name, name, std::filesystem::copy_options::overwrite_existing);
}

TEST(CaseRestartContinuation, MovingChannelStoppedOnDay5ContinuesExactlyFromEitherRestartFile) {
  fix_clock_for_tests(ClockReading{2026, 12, 21, 8, 0, 0, 0});
  const std::string normal = "Normal termination at 08:00:00 on 12/21/26";

  // The uninterrupted run, which also writes rso5.opt on its schedule. After
  // the first day the water moves inside the surface layer and every step
  // is set by a cell.
  ScratchDir whole_dir;
  moving_channel().write();
  double z_low = 1e30, z_high = -1e30, longest = 0.0;
  const RunOutcome whole = run(0.0, false, [&](RunOperations& ops) {
    ops.end_of_step_update = [&] {
      if (JDAY >= 2.0) {
        for (int i = BRANCH_UP_SEGMENT(1); i <= BRANCH_DOWN_SEGMENT(1); ++i) {
          z_low = std::min(z_low, Z(i));
          z_high = std::max(z_high, Z(i));
        }
        longest = std::max(longest, DLT);
      }
      END_OF_STEP_UPDATE();
    };
  });
  EXPECT_GT(z_low, 0.1);
  EXPECT_LT(z_high, 0.55);
  EXPECT_LT(longest, 0.5 * MOVING_DLT_MAXIMUM);
  ASSERT_EQ(whole.status, normal);
  ASSERT_FALSE(exists("tv.wrn")) << read_file("tv.wrn");
  ASSERT_TRUE(exists("rso5.opt"));
  ASSERT_EQ(whole.files.size(), 3u);

  {
    SCOPED_TRACE("stopped on day 5 and continued by Restart from rso.opt");
    ScratchDir dir;
    moving_channel().write();
    const RunOutcome first = run(5.0);
    ASSERT_EQ(first.status, "Execution stopped at 08:00:00 on 12/21/26");
    ASSERT_TRUE(exists("rso.opt"));
    // The stop writes the state of the step that wrote rso5.opt.
    EXPECT_TRUE(read_file("rso.opt") == read_file("rso5.opt"));
    const RunOutcome continued = run(0.0, true);
    expect_same_continuation(whole, continued);
    EXPECT_EQ(continued.steps + first.steps, whole.steps);
  }
  {
    // At midday of day 5 the step that follows the stop is first tried too
    // long: the rejected attempt puts back the surface of the start of the
    // step, which the restart file holds as the restored surface.
    SCOPED_TRACE("stopped at midday of day 5, the first attempt after the restart rejected");
    ScratchDir dir;
    moving_channel().write();
    const RunOutcome first = run(5.5);
    ASSERT_EQ(first.status, "Execution stopped at 08:00:00 on 12/21/26");
    int decisions = 0;
    bool first_rejected = false;
    const RunOutcome continued = run(0.0, true, [&](RunOperations& ops) {
      after_decision(ops, [&](StepDecision d) {
        if (decisions++ == 0) first_rejected = d == StepDecision::rejected;
      });
    });
    EXPECT_TRUE(first_rejected);
    expect_same_continuation(whole, continued);
  }
  {
    SCOPED_TRACE("continued by the control file's restart switch from rso5.opt");
    ScratchDir dir;
    MovingChannel c = moving_channel();
    restart_from(c, "rso5.opt");
    c.write();
    // The outputs of the whole run stand, to be cut back to the restart point.
    copy_into(whole_dir.path(), "rso5.opt");
    for (const auto& [name, text] : whole.files) copy_into(whole_dir.path(), name);
    const RunOutcome continued = run();
    expect_same_continuation(whole, continued);
  }
  fix_clock_for_tests(std::nullopt);
}

// A short run of the channel that writes rso1.opt on day 1.1.
void write_short_case(int segments = MOVING_SEGMENTS) { moving_channel(1.0, 1.2, 1.1, segments).write(); }

void patch_int32(std::string& bytes, std::size_t at, int32_t v) { std::memcpy(bytes.data() + at, &v, 4); }

// The file offset (0-based) of each record's leading count, and the file's
// length after the last.
std::vector<std::size_t> record_starts(const std::string& bytes) {
  std::vector<std::size_t> starts;
  std::size_t at = 0;
  while (at + 4 <= bytes.size()) {
    starts.push_back(at);
    int32_t n = 0;
    std::memcpy(&n, bytes.data() + at, 4);
    at += 8 + static_cast<std::size_t>(n);
  }
  starts.push_back(at);
  return starts;
}

// A file of the version before the run's identity, carried state and
// checksums: its first `records` records.
std::string earlier_version(const std::string& bytes, std::size_t records = 16) {
  return bytes.substr(0, record_starts(bytes)[records]);
}

std::string byte_range(std::size_t first, std::size_t last) {
  return std::to_string(first) + "-" + std::to_string(last);
}

TEST(CaseRestartFiles, AFileTheRunCannotUseEndsItBeforeItsFirstStep) {
  fix_clock_for_tests(ClockReading{2026, 12, 21, 8, 0, 0, 0});
  std::string good, wider;
  {
    ScratchDir dir;
    write_short_case();
    ASSERT_EQ(run().status, "Normal termination at 08:00:00 on 12/21/26");
    good = read_file("rso1.opt");
  }
  {
    ScratchDir dir;
    write_short_case(MOVING_SEGMENTS + 1);
    ASSERT_EQ(run().status, "Normal termination at 08:00:00 on 12/21/26");
    wider = read_file("rso1.opt");
  }
  // Sixteen records, then 18 (what the file was written with), 19 (the state
  // carried over) and 20 (the checksums).
  const std::vector<std::size_t> at = record_starts(good), wider_at = record_starts(wider);
  ASSERT_EQ(at.size(), 20u);
  // Records of this grid (1 waterbody, 1 branch, 12 segments, 6 layers, 22
  // constituents): 1 holds 224 bytes, 2: 44, 3: 76, 4: 80, 5: 96, 6: 80, 7:
  // 2368, 8: 24, 9: 2016, 10: 196; with 8 bytes of framing each, record 2's
  // data start at byte 237, record 9's frame at byte 3057 and record 11's data
  // at byte 5289, whose KINETICS_INTERVAL follows 48 bytes of ICE_COVERED and
  // 96 of ICETH. The range checks of restored values are shown on a file of
  // the earlier version, which has no checksums to fail first.
  ASSERT_EQ(at[1], 232u);
  ASSERT_EQ(at[8], 3056u);
  const std::string earlier = earlier_version(good);
  std::string three_intervals = earlier, no_kinetics_interval = earlier;
  patch_int32(three_intervals, 236, 3);
  patch_int32(no_kinetics_interval, 5432, 0);
  // A new file cut short, and one byte of record 13's temperatures changed.
  const std::string truncated = good.substr(0, good.size() - 8);
  std::string damaged = good;
  damaged[at[12] + 4 + 100] = static_cast<char>(damaged[at[12] + 4 + 100] ^ 0x10);
  // NSEGMENTS follows RESTART_FILE_LAYOUT, NWATERBODIES and NBRANCHES in record 18.
  const std::size_t segments_at = wider_at[16] + 4 + 12;
  // The option word of state variable 1 follows the fourteen integers.
  const std::size_t word_at = at[16] + 4 + 14 * 4;
  struct Case {
    Case(std::string f, std::string e, bool t = false) : file(std::move(f)), tv_err(std::move(e)), tds_on(t) {}
    std::string file;
    std::string tv_err;
    bool tds_on;  // the continuing control file computes state variable 1
  } cases[] = {
      {truncated, "Input error in rso1.opt, record 20, bytes " + byte_range(at[18] + 1, at[18] + 4) +
                      ", RECORD_CHECKSUM: the file ends inside this record"},
      {earlier.substr(0, earlier.size() - 8),
       "Input error in rso1.opt, record 16, bytes " + byte_range(earlier.size() - 7, earlier.size() - 4) +
           ", TURBULENT_KINETIC_ENERGY: the file ends inside this record"},
      {damaged, "Input error in rso1.opt, record 13, bytes " + byte_range(at[12] + 1, at[13]) +
                    ", RECORD_CHECKSUM: the record's data do not match its checksum; the file is damaged"},
      {wider, "Input error in rso1.opt, record 18, bytes " + byte_range(segments_at + 1, segments_at + 4) +
                  ", NSEGMENTS: the file was written with NSEGMENTS = 13 where this control file gives 12"},
      {earlier_version(wider),
       "Input error in rso1.opt, record 9, bytes 3057-3060, Z: the record holds more bytes than this run's "
       "dimensions give (2016); the file was written by a run of other dimensions"},
      {three_intervals, "Input error in rso1.opt, record 2, bytes 237-240, DLT_INTERVAL: 3 is not an interval from 1 "
                        "to DLT_DATE_COUNT = 1"},
      {no_kinetics_interval, "Input error in rso1.opt, record 11, bytes 5433-5436, KINETICS_INTERVAL: 0 is not an "
                             "interval of 1 step or more"},
      {good,
       "Input error in rso1.opt, record 18, bytes " + byte_range(word_at + 1, word_at + 8) +
           ", CONSTITUENT_ACTIVE_KEYWORD: state variable 1 is \"     OFF\" in the file and \"      ON\" in this "
           "control file",
       true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.tv_err);
    ScratchDir dir;
    MovingChannel m = moving_channel(1.0, 1.2, 1.1);
    restart_from(m, "rso1.opt");
    if (c.tds_on) m.hydro.control.set(94, 1, 1, "      ON").set(95, 1, 1, "      ON");
    m.write();
    write_file("rso1.opt", c.file);
    const RunOutcome o = run();
    EXPECT_EQ(o.status, "Input error - see tv.err");
    EXPECT_EQ(read_file("tv.err"), c.tv_err + "\n");
    EXPECT_EQ(o.steps, 0);
    EXPECT_TRUE(read_file("rso1.opt") == c.file);
    // no output file was opened before the refusal
    EXPECT_TRUE(o.files.empty());
  }
  {
    // A file of the earlier version still reads, and the run goes on from it.
    ScratchDir dir;
    MovingChannel m = moving_channel(1.0, 1.2, 1.1);
    restart_from(m, "rso1.opt");
    m.write();
    write_file("rso1.opt", earlier);
    EXPECT_EQ(run().status, "Normal termination at 08:00:00 on 12/21/26");
    EXPECT_FALSE(exists("tv.err"));
  }
  fix_clock_for_tests(std::nullopt);
}

TEST(CaseRestartFiles, AScheduledWriteThatFailsKeepsTheEarlierFileAndEndsTheRun) {
  fix_clock_for_tests(ClockReading{2026, 12, 21, 8, 0, 0, 0});
  {
    SCOPED_TRACE("a directory stands at the file's name: the rename fails");
    ScratchDir dir;
    write_short_case();
    std::filesystem::create_directory("rso1.opt");
    const RunOutcome o = run();
    EXPECT_EQ(o.status, "Runtime error - see tv.err");
    EXPECT_EQ(read_file("tv.err"),
              "Could not write the restart file rso1.opt: the temporary file rso1.opt.tmp could not be renamed to "
              "rso1.opt (Is a directory)\n");
    EXPECT_FALSE(exists("rso1.opt.tmp"));
    EXPECT_TRUE(std::filesystem::is_directory("rso1.opt"));
    // the run ended at the step that wrote it, the first to reach day 1.1
    double jday = 0.0;
    ASSERT_EQ(o.state.at("JDAY").size(), 8u);
    std::memcpy(&jday, o.state.at("JDAY").data(), 8);
    EXPECT_GE(jday, 1.1);
    EXPECT_LT(jday, 1.11);
  }
  {
    SCOPED_TRACE("the second write of the day cannot create its temporary");
    ScratchDir dir;
    MovingChannel m = moving_channel(1.0, 1.2, 1.1);
    m.hydro.control.lines(93, {data_line("RSO FREQ", {"0.05"})});
    m.write();
    std::string earlier;
    const RunOutcome o = run(0.0, false, [&](RunOperations& ops) {
      ops.write_outputs = [&earlier] {
        WRITE_OUTPUTS();
        if (earlier.empty() && exists("rso1.opt")) {
          earlier = read_file("rso1.opt");
          std::filesystem::create_directory("rso1.opt.tmp");
        }
      };
    });
    ASSERT_FALSE(earlier.empty());
    EXPECT_EQ(o.status, "Runtime error - see tv.err");
    EXPECT_EQ(read_file("tv.err"),
              "Could not write the restart file rso1.opt: the temporary file rso1.opt.tmp could not be created (Is a "
              "directory)\n");
    EXPECT_TRUE(read_file("rso1.opt") == earlier);
  }
  fix_clock_for_tests(std::nullopt);
}

}  // namespace
}  // namespace tv
