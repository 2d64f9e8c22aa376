// A whole run with the water-quality kinetics gives the same bits on one
// thread and on a team of four: a wind-stirred box with heat exchange, so
// that temperature, settling, resuspension and the algae differ from cell to
// cell, with one group of each kind the kinetics build and the cycles of
// phosphorus, nitrogen, oxygen and organic matter on; on a branch of one
// segment and on a branch whose first segment lies dry above the surface
// layer (its bottom above the water) too.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <string>
#include <vector>

#include "common/model_arrays.h"
#include "common/run_state.h"
#include "resting_box.h"
#include "support/hydro_run.h"
#include "test_support.h"

namespace tv {
namespace {

using namespace tv::testing;

struct Layout {
  // Two generic constituents, one solids group, one CBOD group, one algal group.
  static constexpr int generic_1 = 2, generic_2 = 3, solids = 4, po4 = 5, nh4 = 6, no3 = 7, ldom = 11, rdom = 12,
                       lpom = 13, rpom = 14, cbod = 15, cbod_p = 16, cbod_n = 17, algae = 18, dox = 19,
                       ldom_p = 22, rpom_n = 29;
};

enum class Grid { box, one_segment, dry_first_segment };

HydroCase stirred_box(Grid grid, int threads) {
  const int segments = grid == Grid::one_segment ? 1 : 6;
  HydroCase c = resting_box({.threads = threads, .generic = 2, .suspended_solids = 1, .algae = 1, .cbod = 1},
                            segments, 4);
  c.days(60.0, 60.1).steps(300.0).limits(true, true);
  if (grid == Grid::dry_first_segment)
    c.widths[1] = {0.0, BOX_WIDTH, 0.0, 0.0, 0.0, 0.0, 0.0};  // only the headroom layer
  // Wind along the box, heat exchange with the air.
  c.wind_speed = 8.0;
  ControlFile& f = c.control;
  f.set(15, 1, 4, "      ON");
  // A decaying, sinking constituent and a rising one; solids stirred up by the waves.
  using L = Layout;
  switch_on(f, L::generic_1, 5.0);
  generic_kinetics(f, 1, 1.04, 0.0, 0.8, 0.5);
  switch_on(f, L::generic_2, 2.0);
  generic_kinetics(f, 2, 0.0, 0.0, 0.0, -0.3);
  switch_on(f, L::solids, 10.0);
  f.set(109, 1, 2, "      ON").set(109, 1, 3, "0.05");
  const std::vector<std::pair<int, double>> on = {
      {L::po4, 0.02},  {L::nh4, 0.3},  {L::no3, 0.5},  {L::ldom, 1.0},   {L::rdom, 2.0},  {L::lpom, 0.8},
      {L::rpom, 1.5},  {L::cbod, 3.0}, {L::cbod_p, 0.01}, {L::cbod_n, 0.1}, {L::algae, 1.2}, {L::dox, 9.0}};
  for (const auto& [jc, v] : on) switch_on(f, jc, v);
  for (int jc = L::ldom_p; jc <= L::rpom_n; ++jc) switch_on(f, jc, jc <= 25 ? 0.005 : 0.05);
  return c;
}

struct Outcome {
  std::string status;
  int steps = 0;
  std::vector<double> concentrations, temperatures;
  double solids_low = 1e300, solids_high = 0.0;  // over the active cells as the run ends, g/m^3
  bool dry_first_segment = false;                // its bottom above the surface layer in every step
};

Outcome run(Grid grid, int threads) {
  ScratchDir dir;
  stirred_box(grid, threads).write();
  Outcome r;
  r.status = run_case_in_process([&](RunOperations& ops) {
    call_after(ops.end_of_step_update, [&] {
      ++r.steps;
      const int kt = WATERBODY_SURFACE_LAYER(1);
      r.dry_first_segment = KBOT(2) < kt && (r.steps == 1 || r.dry_first_segment);
      r.solids_low = 1e300;
      r.solids_high = 0.0;
      for (int i = CUS(1); i <= BRANCH_DOWN_SEGMENT(1); ++i)
        for (int k = kt; k <= KBOT(i); ++k) {
          r.solids_low = std::min(r.solids_low, CONSTITUENT_CONCENTRATION(k, i, Layout::solids));
          r.solids_high = std::max(r.solids_high, CONSTITUENT_CONCENTRATION(k, i, Layout::solids));
        }
      r.concentrations.assign(CONSTITUENT_CONCENTRATION.begin(), CONSTITUENT_CONCENTRATION.end());
      r.temperatures.assign(T1.begin(), T1.end());
    });
  });
  EXPECT_FALSE(exists("tv.err")) << read_file("tv.err");
  return r;
}

TEST(CaseKineticsThreads, WholeRunGivesTheSameBitsOnOneAndFourThreads) {
  for (Grid grid : {Grid::box, Grid::one_segment, Grid::dry_first_segment}) {
    SCOPED_TRACE(static_cast<int>(grid));
    const Outcome one = run(grid, 1), four = run(grid, 4);
    ASSERT_TRUE(normal_termination(one.status)) << one.status;
    ASSERT_TRUE(normal_termination(four.status)) << four.status;
    EXPECT_GT(one.steps, 25);
    // The cells of the box did differ: the wind mixes the settling solids down
    // unevenly along it (the single column mixes evenly).
    if (grid == Grid::box) {
      EXPECT_GT(one.solids_high, (1.0 + 1e-6) * one.solids_low);
    }
    EXPECT_EQ(one.dry_first_segment, grid == Grid::dry_first_segment);
    EXPECT_EQ(four.steps, one.steps);
    ASSERT_EQ(four.concentrations.size(), one.concentrations.size());
    EXPECT_EQ(std::memcmp(four.concentrations.data(), one.concentrations.data(),
                          sizeof(double) * one.concentrations.size()),
              0);
    EXPECT_EQ(std::memcmp(four.temperatures.data(), one.temperatures.data(), sizeof(double) * one.temperatures.size()),
              0);
  }
}

}  // namespace
}  // namespace tv
