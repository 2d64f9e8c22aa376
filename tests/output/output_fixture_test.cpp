// A small run of the outputs over the hand-set fixture model: the snapshot
// block and the time-series files match golden files byte for byte, and the
// run leaves no file open and no array allocated.
#include <gtest/gtest.h>

#include <cstdlib>
#include <regex>

#include "common/clock.h"
#include "common/errors.h"
#include "common/units.h"
#include "output/finish_run.h"
#include "output/output_files.h"
#include "output/output_pass.h"
#include "output_fixture.h"
#include "test_support.h"

namespace tv {
namespace {

using namespace tv::testing;

// The processor time of a run is the one value no test can fix.
std::string without_cpu_time(const std::string& s) {
  return std::regex_replace(s, std::regex("Total CPU runtime    = -?[0-9.]+ min"), "Total CPU runtime    = <cpu> min");
}

std::string golden(const std::string& name) {
  return read_file(std::string(TV_FIXTURES_DIR) + "/output/" + name);
}

// Two accepted steps of the fixture: day 140.25 and day 140.5.
void run_fixture_steps() {
  build_output_fixture();
  ASSERT_TRUE(open_error_file());
  ASSERT_TRUE(open_warning_file());
  OPEN_OUTPUT_FILES();
  ASSERT_FALSE(ERROR_STOP);
  WRITE_OUTPUTS();
  JDAY = 140.5;
  ELTMJD = 0.5;
  NIT = 7;
  for (int i = 1; i <= NSEGMENTS; ++i)
    for (int k = 2; k <= KBOT(i); ++k) T1(k, i) = T1(k, i) + 0.25;
  WRITE_OUTPUTS();
  ASSERT_FALSE(ERROR_STOP);
  FINISH_RUN();
}

TEST(OutputFixture, SnapshotAndTimeSeriesMatchTheirGoldenFiles) {
  fix_clock_for_tests(ClockReading{2010, 7, 3, 9, 5, 0, 0});
  ScratchDir dir;
  run_fixture_steps();
  if (std::getenv("TV_DUMP_OUTPUT_FIXTURE")) {
    for (const char* n : {"snapshot.opt", "tsr_1_seg3.opt", "tsr_2_seg8.opt"})
      write_file(std::string(std::getenv("TV_DUMP_OUTPUT_FIXTURE")) + "/" + n, read_file(n));
  }
  EXPECT_EQ(without_cpu_time(read_file("snapshot.opt")), golden("snapshot.opt"));
  EXPECT_EQ(read_file("tsr_1_seg3.opt"), golden("tsr_1_seg3.opt"));
  EXPECT_EQ(read_file("tsr_2_seg8.opt"), golden("tsr_2_seg8.opt"));
  EXPECT_FALSE(exists("tv.wrn"));
  EXPECT_FALSE(exists("tv.err"));
  EXPECT_FALSE(exists("TVErrordump.opt"));
  EXPECT_EQ(units::open_count(), 0);
  EXPECT_EQ(arrays_allocated(), 0);
  fix_clock_for_tests(std::nullopt);
}

}  // namespace
}  // namespace tv
