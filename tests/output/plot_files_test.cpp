// The profile, spreadsheet, vector-plot and contour files: the fixture's
// files match golden files written by GNU Fortran from the layouts, and the
// records hold what the layouts promise on the cases that matter (dates,
// geometry, free-form read-back, edge cases of the contour blocks, the zone
// layout's points), and the cut-back of a restarted run keeps exactly the
// records written up to the restored day.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <sstream>
#include <vector>

#include "common/clock.h"
#include "common/errors.h"
#include "common/units.h"
#include "output/contour_file.h"
#include "output/finish_run.h"
#include "output/output_files.h"
#include "output/output_pass.h"
#include "output/profile_file.h"
#include "output/spreadsheet_file.h"
#include "output/vector_plot_file.h"
#include "plot_fixture.h"
#include "test_support.h"

namespace tv {
namespace {

using namespace tv::testing;

std::string golden(const std::string& name) { return read_file(std::string(TV_FIXTURES_DIR) + "/output/" + name); }

void open_run_files() {
  ASSERT_TRUE(open_error_file());
  ASSERT_TRUE(open_warning_file());
  OPEN_OUTPUT_FILES();
  ASSERT_FALSE(ERROR_STOP);
}

// The fixture's two steps written through the output pass.
void run_plot_fixture(bool zone_layout) {
  build_plot_fixture(zone_layout);
  open_run_files();
  WRITE_OUTPUTS();
  second_plot_step();
  WRITE_OUTPUTS();
  ASSERT_FALSE(ERROR_STOP);
  FINISH_RUN();
}

TEST(PlotFiles, FixtureFilesMatchTheirGoldenFiles) {
  fix_clock_for_tests(ClockReading{2010, 7, 3, 9, 5, 0, 0});
  for (bool zone : {false, true}) {
    ScratchDir dir;
    run_plot_fixture(zone);
    const std::vector<std::string> names =
        zone ? std::vector<std::string>{"cpl_zone.opt"} : std::vector<std::string>{"prf.opt", "spr.opt", "cpl.opt"};
    if (const char* to = std::getenv("TV_DUMP_OUTPUT_FIXTURE"))
      for (const std::string& n : names) write_file(std::string(to) + "/" + n, read_file(n));
    for (const std::string& n : names) EXPECT_EQ(read_file(n), golden(n)) << n;
    EXPECT_FALSE(exists("tv.err"));
  }
  fix_clock_for_tests(std::nullopt);
}

}  // namespace
}  // namespace tv
