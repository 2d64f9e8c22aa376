// A volume that the booked exchanges do not account for, in a whole run: the
// volume check writes its warning and the surface-state dump once, and stays
// quiet for the rest of the run.
#include <gtest/gtest.h>

#include <cstdlib>
#include <sstream>
#include <string>
#include <vector>

#include "common/model_arrays.h"
#include "common/option_flags.h"
#include "support/hydro_cases.h"
#include "support/hydro_run.h"
#include "test_support.h"

namespace tv {
namespace {

using namespace tv::testing;

// The value of a volume line "<label> =<E15.8> m^3", with its field's width.
double volume_line_value(const std::string& line, const std::string& label, std::size_t& width) {
  EXPECT_EQ(line.rfind(label, 0), 0u) << line;
  const std::string field = line.substr(label.size(), line.size() - label.size() - 4);
  EXPECT_EQ(line.substr(line.size() - 4), " m^3") << line;
  width = field.size();
  return std::strtod(field.c_str(), nullptr);
}

TEST(CaseVolumeBalance, VolumeTheExchangesDoNotHoldIsWarnedOnceWithItsDump) {
  ScratchDir dir;
  lake_at_rest().write();
  bool forced = false;
  std::string status = run_case_in_process([&](RunOperations& ops) {
    // An exchange of 2e5 m^3 booked but never placed: the still lake's
    // volume does not follow it.
    call_after(ops.temperature_step, [&] {
      if (forced) return;
      BRANCH_VOLUME_TRIBUTARY(1) += 2.0e5;
      forced = true;
    });
  });
  EXPECT_TRUE(normal_termination(status)) << status;
  const std::string wrn = read_file("tv.wrn");
  std::istringstream in(wrn);
  std::vector<std::string> lines;
  for (std::string l; std::getline(in, l);) lines.push_back(l);
  ASSERT_GE(lines.size(), 6u) << wrn;
  EXPECT_EQ(lines[0], "Computational warning at Julian day = 60.000");
  std::size_t w1 = 0, w2 = 0, w3 = 0;
  EXPECT_EQ(volume_line_value(lines[1], "spatial change  =", w1), 0.0);
  EXPECT_EQ(volume_line_value(lines[2], "temporal change =", w2), 2.0e5);
  EXPECT_EQ(volume_line_value(lines[3], "volume error    =", w3), -2.0e5);
  EXPECT_EQ(w1, 15u);
  EXPECT_EQ(w2, 15u);
  EXPECT_EQ(w3, 15u);
  EXPECT_EQ(lines[4], " LAYER CHANGE: F");
  EXPECT_EQ(lines[5].rfind(" SZ ", 0), 0u) << lines[5];
  for (const char* label : {" Z ", " H2KT ", " H1KT ", " WSE ", " Q ", " QC ", " T1 ", " T2 ", " SUKT ", " UKT ",
                            " QIN "})
    EXPECT_NE(lines[5].find(label), std::string::npos) << label;
  // no tributary or withdrawal entries: their labels stand side by side at the end
  EXPECT_EQ(lines[5].substr(lines[5].size() - 6), "QTRQWD");
  // once in a day of steps that all keep the imbalance
  EXPECT_EQ(lines.size(), 6u) << wrn;
  EXPECT_FALSE(VOLUME_CHECK);
}

}  // namespace
}  // namespace tv
