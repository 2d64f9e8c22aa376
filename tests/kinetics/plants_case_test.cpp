// A whole run with plants switched on but none present: Manning's uniform
// channel flow with constituents on (a tracer) follows, step for step and to the last
// bit, the same run with the macrophyte group switched off (the start-up
// geometry and the drag of every friction evaluation see no plants).
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "common/model_arrays.h"
#include "common/named_views.h"
#include "common/option_flags.h"
#include "support/hydro_cases.h"
#include "support/hydro_run.h"
#include "test_support.h"

namespace tv {
namespace {

using namespace tv::testing;

// The uniform channel of the hydrodynamics cases, with one macrophyte group
// declared and constituents on.
HydroCase channel(bool plants) {
  CaseShape s;
  s.segments_per_branch = CHANNEL_SEGMENTS;
  s.layers = 4;
  s.macrophytes = 1;
  s.generic = 1;
  HydroCase c(s);
  ControlFile& f = c.control;
  f.line(11, 1, data_line("BRANCH G", {"2", std::to_string(1 + CHANNEL_SEGMENTS), "0", "-1", "0", "0", "1",
                                       fit8(CHANNEL_SLOPE)}));
  f.set(12, 1, 3, fit8(CHANNEL_BED));
  f.set(17, 1, 5, "     OFF");
  f.set(17, 1, 9, "10.0");
  f.set(21, 1, 1, "  MIXLEN");
  f.set(94, 1, 1, "      ON");
  f.set(95, 2, 1, "      ON");  // a tracer, which the inflow dilutes
  f.set(98, 2, 1, fit8(1.0));
  if (plants) f.line(125, 1, data_line("MACROPHY", {"      ON"}));
  const int n = s.segments();
  c.lengths.assign(static_cast<std::size_t>(n), 1000.0);
  c.orientation.assign(static_cast<std::size_t>(n), 0.0);
  c.friction.assign(static_cast<std::size_t>(n), 0.03);
  c.layer_heights = {1.0, 1.0, CHANNEL_DEPTH, 1.0};
  c.surface.assign(static_cast<std::size_t>(n), 0.0);
  c.widths.assign(static_cast<std::size_t>(n), std::vector<double>(4, 0.0));
  for (int i = 1; i <= n; ++i) {
    const std::size_t j = static_cast<std::size_t>(i - 1);
    const int from_last = CHANNEL_SEGMENTS + 1 - std::max(i, 2);
    c.surface[j] = CHANNEL_BED + CHANNEL_SLOPE * 1000.0 * from_last + CHANNEL_DEPTH;
    if (i == 1 || i == n) continue;
    c.widths[j] = {0.0, CHANNEL_WIDTH, CHANNEL_WIDTH, 0.0};
  }
  c.inflow = CHANNEL_FLOW;
  c.downstream_head = CHANNEL_BED - CHANNEL_SLOPE * 500.0 + CHANNEL_DEPTH;
  c.steps(300.0).days(60.0, 60.5);
  return c;
}

struct Trace {
  std::string status;
  std::vector<double> values;  // ELWS, U, T and the constituents after every accepted step
  bool plants_on = false;
};

Trace run(bool plants) {
  ScratchDir dir;
  channel(plants).write();
  // the downstream head's tracer in layers 2-3, should the flow turn
  std::string profile = "written by the tests\n\n\n";
  for (const char* day : {"0.0", "99999.0"}) profile += f8(day) + f8("0.0") + f8("0.0") + "\n";
  write_file("cdh_br1.npt", profile);
  Trace t;
  t.status = run_case_in_process([&](RunOperations& ops) {
    call_after(ops.end_of_step_update, [&] {
      t.plants_on = t.plants_on || MACROPHYTES_ON;
      t.values.insert(t.values.end(), ELWS.begin(), ELWS.end());
      t.values.insert(t.values.end(), U.begin(), U.end());
      t.values.insert(t.values.end(), T1.begin(), T1.end());
      t.values.insert(t.values.end(), CONSTITUENT_CONCENTRATION.begin(), CONSTITUENT_CONCENTRATION.end());
    });
  });
  return t;
}

// The geometry of every kinetics pass, at the end of a step, must leave the
// plant-free state alone: in particular the surface cell, whose mean width a
// recomputation would take from the end's level over the start's thickness.
TEST(CasePlantsNone, RunWithPlantsOnButNoneFollowsThePlantFreeRunBitForBit) {
  const Trace without = run(false);
  const Trace with = run(true);
  ASSERT_TRUE(normal_termination(without.status)) << without.status;
  ASSERT_TRUE(normal_termination(with.status)) << with.status;
  EXPECT_FALSE(without.plants_on);
  EXPECT_TRUE(with.plants_on);
  ASSERT_FALSE(with.values.empty());
  ASSERT_EQ(with.values.size(), without.values.size());
  double worst = 0.0;
  for (std::size_t n = 0; n < with.values.size(); ++n)
    worst = std::max(worst, std::fabs(with.values[n] - without.values[n]));
  std::printf("plants on but none: largest difference of ELWS, U, T or a constituent over the run %.3e\n", worst);
  EXPECT_EQ(std::memcmp(with.values.data(), without.values.data(), with.values.size() * sizeof(double)), 0);
}

}  // namespace
}  // namespace tv
