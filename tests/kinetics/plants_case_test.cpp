// A whole run with plants switched on but none present: Manning's uniform
// channel flow with constituents on (a tracer) follows, step for step and to the last
// bit, the same run with the macrophyte group switched off (the start-up
// geometry and the drag of every friction evaluation see no plants).
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "common/model_arrays.h"
#include "common/named_views.h"
#include "common/option_flags.h"
#include "common/run_state.h"
#include "driver/run_model.h"
#include "support/example_restart.h"
#include "support/hydro_cases.h"
#include "support/hydro_run.h"
#include "support/restart_cases.h"
#include "window/dialog.h"
#include "resting_box.h"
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

// Whether every width, area and friction term that the hydrodynamics read,
// and every light factor of the plants, is finite.
bool plants_finite() {
  for (const auto* a : {&BATHYMETRY_WIDTH, &CELL_AREA, &FACE_AREA, &FACE_WIDTH, &CELL_VOLUME, &BOTTOM_FRICTION_TERM})
    for (double v : *a)
      if (!std::isfinite(v)) return false;
  for (double v : MACROPHYTE_LIGHT_LIMIT)
    if (!std::isfinite(v)) return false;
  return true;
}

int count_of(const std::string& text, const std::string& what) {
  int n = 0;
  for (std::size_t at = text.find(what); at != std::string::npos; at = text.find(what, at + 1)) ++n;
  return n;
}

// Thirty days of rooted plants in the moving channel (a daily inflow and a
// downstream head that changes every half day), the water held about 0.1 m
// above the top face of layer 3 so that the surface column rooted there stands and falls
// with the level while the surface layer stays. The stands start at 2 g/m^3
// in the lowest cell of each column, above the spreading concentration of
// 1 g/m^3, so they grow and spread upwards from the first day.
struct PlantBalanceRun {
  std::string status;
  double worst = 0.0;        // largest |MACMBRT - MACMBRS| / MACMBRS after a step
  double last = 0.0;         // the same after the last step
  double mass_start = 0.0, mass_end = 0.0;  // MACMBRS, g
  int planted = 0, emptied = 0;  // surface columns that stood up or fell
  int surface_layers = 0;    // distinct values of the surface layer
  std::string warnings;
  bool spread = false;       // plants stood above the lowest cell of a column, below the surface cell
  bool finite = true;        // every width and friction finite
  double narrowest = 1.0;    // smallest water fraction
};

// The plant channel of the balance runs, `days` long from day 1, with
// stands at `initial` g/m^3 of plants of `density` g/m^3.
MovingChannel plant_channel(const char* density, const char* initial, double days) {
  MovingChannel c = moving_channel(1.0, 1.0 + days, 1000.0);
  HydroCase& h = c.hydro;
  // Start just below the top face of layer 3 (the surface layer) and let the
  // head raise the water above it.
  for (double& e : h.surface) e -= 0.02;
  h.downstream_head += 0.12 - (MOVING_HEAD_DEPTH - MOVING_INITIAL_DEPTH);
  ControlFile& f = h.control;
  f.set(3, 1, 6, "1");
  f.set(94, 1, 1, "      ON");
  f.line(125, 1, data_line("MACROPHY", {"      ON"}));
  f.line(127, 1, data_line("MAC INI", {initial}));
  f.set(15, 1, 4, "      ON");  // the heat budget, for the sunlight
  // Phosphate and ammonium, which switch the kinetic rates on.
  for (int jc : {2, 3}) {
    f.set(95, jc, 1, "      ON");
    f.set(98, jc, 1, fit8(0.05));
  }
  f.set(128, 1, 1, "1.5");  // fast growth, for the cool water
  f.set(130, 1, 1, "1.0");   // spreading above 1 g/m^3,
  f.set(130, 1, 2, "20.0");  // no growth above 20 g/m^3
  f.set(131, 1, 1, "0.02");  // a drag under which the level stays in its layer
  f.set(131, 1, 2, density);
  return c;
}

PlantBalanceRun plant_balance_run(const char* density, const char* initial = "2.0", double days = 30.0) {
  ScratchDir dir;
  const MovingChannel c = plant_channel(density, initial, days);
  c.write();
  // the downstream head's phosphate and ammonium in layers 2-5, should the flow turn
  std::string profile = "written by the tests\n\n\n";
  for (const char* day : {"0.0", "99999.0"}) profile += f8(day) + f8("0.05") + f8("0.05") + f8("0.05") + f8("0.05") + "\n";
  write_file("cdh_br1.npt", profile);
  PlantBalanceRun r;
  std::vector<char> at_surface;
  std::vector<int> layers;
  run_operations() = default_run_operations();
  RunOperations& ops = run_operations();
  call_after(ops.check_balances, [&r] {
    const double s = MACMBRS(1, 1), t = MACMBRT(1, 1);
    if (r.mass_start == 0.0) r.mass_start = s;
    r.mass_end = s;
    r.last = std::fabs(t - s) / s;
    r.worst = std::max(r.worst, r.last);
  });
  call_after(ops.end_of_step_update, [&] {
    if (at_surface.empty()) at_surface.assign(MACROPHYTE_COLUMN_AT_SURFACE.begin(), MACROPHYTE_COLUMN_AT_SURFACE.end());
    for (int i = CUS(1); i <= BRANCH_DOWN_SEGMENT(1); ++i) {
      const char now = MACROPHYTE_COLUMN_AT_SURFACE(i) ? 1 : 0;
      const std::size_t j = static_cast<std::size_t>(i - 1);
      if (now && !at_surface[j]) ++r.planted;
      if (!now && at_surface[j]) ++r.emptied;
      at_surface[j] = now;
    }
    if (std::find(layers.begin(), layers.end(), KT) == layers.end()) layers.push_back(KT);
    for (int i = CUS(1); i <= BRANCH_DOWN_SEGMENT(1); ++i)
      for (int k = KT + 1; k <= KBOT(i); ++k)
        for (int j = k + 1; j <= KBOT(i); ++j) r.spread = r.spread || MACROPHYTE_COLUMN_MASS(j, k, i, 1) > 0.0;
    r.finite = r.finite && plants_finite();
    for (double w : WATER_VOLUME_FRACTION) r.narrowest = std::min(r.narrowest, w);
  });
  STOP_REQUESTED = false;
  RESTART_REQUESTED = false;
  Dialog dialog;
  RUN_MODEL(&dialog);
  run_operations() = default_run_operations();
  r.status = STATUS_TEXT.trimmed();
  if (!normal_termination(r.status)) {
    r.status.append("; ");
    r.status.append(read_file("tv.err"));
  }
  r.surface_layers = static_cast<int>(layers.size());
  if (exists("tv.wrn")) r.warnings = read_file("tv.wrn");
  return r;
}

TEST(SlowPlantBalance, ThirtyDaysOfGrowingSpreadingPlantsCloseTheirBalance) {
  // A density so large that the plants take no width: the balance closes.
  const PlantBalanceRun dense = plant_balance_run("1.0E30");
  ASSERT_TRUE(normal_termination(dense.status)) << dense.status;
  EXPECT_EQ(dense.surface_layers, 1);
  EXPECT_GT(dense.planted, 0);
  EXPECT_GT(dense.emptied, 0);
  EXPECT_GT(dense.mass_end, 1.5 * dense.mass_start);  // they grew
  EXPECT_TRUE(dense.spread);
  EXPECT_EQ(dense.narrowest, 1.0);
  EXPECT_TRUE(dense.finite);
  EXPECT_LT(dense.worst, 1e-9);
  // The density of real plants narrows the cells; the balance still closes.
  const PlantBalanceRun real = plant_balance_run("70000.0");
  ASSERT_TRUE(normal_termination(real.status)) << real.status;
  EXPECT_LT(real.narrowest, 1.0);
  EXPECT_LT(real.worst, 1e-10);
  EXPECT_TRUE(real.finite);
  std::printf("plant balance over 30 days: %d columns planted, %d emptied, mass %.4e -> %.4e g; error %.3e "
              "(widths at their base), %.3e at the end and %.3e at most (density 70000 g/m^3, water fraction down "
              "to %.6f)\n",
              dense.planted, dense.emptied, dense.mass_start, dense.mass_end, dense.worst, real.last, real.worst,
              real.narrowest);
}

// The plant channel filled and drained over 12 days: the downstream head
// rises by 1 m from day 2 to day 4, so that the water stands above the
// 0.85 m over the top face of layer 3 at which a surface layer is added, and
// falls from day 6 to day 9 until the layer is removed again. The dissolved
// solids are a conservative tracer at 1 g/m^3 in the channel, in the inflow
// and at the head; phosphate and ammonium at 0.05 g/m^3 come in with the
// inflow. The stands start at 5 g/m^3 in the lowest cell of each column and
// grow to 2.3 times their mass (they respire: without simulated oxygen the
// water counts as oxic): with a density of 100 g/m^3 the planted cells keep
// 0.95 down to 0.91 of their water. Every balance is on. Before the
// boundary segments' cells followed the narrowed widths and the layer
// changes carried the plants' growth rates, the added layer left the tracer
// 1.8e-4 off its uniform value next to the channel's ends and the plant
// balance 1.6e-6 apart.
struct ChannelBudget {
  std::string status;
  double tracer = 0.0;                   // largest |C - 1| over the active cells after a step
  double mass = 0.0, heat = 0.0, plants = 0.0;  // largest relative gaps of the balances
  double volume = 0.0;                          // largest volume gap over the water that came in
  double displaced_water = 0.0, displaced_heat = 0.0;  // the plants' terms over the content, at the end
  double plant_mass_start = 0.0, plant_mass_end = 0.0;
  std::vector<int> layers;               // the surface layer after every change
  double narrowest = 1.0;
  int steps = 0;
};

ChannelBudget channel_budget(bool plants) {
  ScratchDir dir;
  MovingChannel c = plant_channel("100.0", "5.0", 12.0);
  ControlFile& f = c.hydro.control;
  if (!plants) f.line(125, 1, data_line("MACROPHY", {"     OFF"}));
  f.set(14, 1, 1, "      ON").set(14, 1, 2, "      ON").set(14, 1, 3, "      ON");  // the balances
  f.set(95, 1, 1, "      ON").set(98, 1, 1, fit8(1.0));
  for (int jc : {1, 2, 3}) f.set(100, jc, 1, "      ON");  // carried by the branch inflow
  c.write();
  const std::string header = "written by the tests\n\n\n";
  write_file("cin_br1.npt", header + f8("0.0") + f8("1.0") + f8("0.05") + f8("0.05") + "\n" + f8("99999.0") +
                                f8("1.0") + f8("0.05") + f8("0.05") + "\n");
  // the downstream head's constituents in layers 2-5, one record each
  std::string profile = header;
  for (const char* day : {"0.0", "99999.0"})
    for (const char* v : {"1.0", "0.05", "0.05"}) profile += f8(day) + f8(v) + f8(v) + f8(v) + f8(v) + "\n";
  write_file("cdh_br1.npt", profile);
  const double h0 = c.hydro.downstream_head;
  std::string head = header;
  for (const auto& [day, rise] : std::vector<std::pair<double, double>>{
           {0.0, 0.0}, {2.0, 0.0}, {4.0, 1.0}, {6.0, 1.0}, {9.0, -0.2}, {99999.0, -0.2}})
    head += fit8(day) + fit8(h0 + rise) + "\n";
  write_file("edh_br1.npt", head);

  ChannelBudget r;
  auto gap = [](double s, double t) { return std::fabs(s - t) / std::fabs(s); };
  r.status = run_case_in_process([&](RunOperations& ops) {
    call_after(ops.adjust_active_grid, [&] {
      if (r.layers.empty() || r.layers.back() != KT) r.layers.push_back(KT);
    });
    call_after(ops.check_balances, [&] {
      ++r.steps;
      r.mass = std::max(r.mass, gap(CMBRS(1, 1), CMBRT(1, 1)));
      r.heat = std::max(r.heat, gap(ESBR(1), ETBR(1)));
      // the volume balance sums changes: its gap over the water that came in
      r.volume = std::max(r.volume, std::fabs(VOLSBR(1) - VOLTBR(1)) / BRANCH_VOLUME_INFLOW(1));
      if (plants) {
        r.plants = std::max(r.plants, gap(MACMBRS(1, 1), MACMBRT(1, 1)));
        if (r.plant_mass_start == 0.0) r.plant_mass_start = MACMBRS(1, 1);
        r.plant_mass_end = MACMBRS(1, 1);
      }
      double water = 0.0;
      for (int i = CUS(1); i <= BRANCH_DOWN_SEGMENT(1); ++i)
        for (int k = KT; k <= KBOT(i); ++k) water += CELL_AREA_NEW(k, i) * SEGMENT_LENGTH(i);
      r.displaced_water = BRANCH_VOLUME_PLANTS(1) / water;
      r.displaced_heat = BRANCH_ENERGY_PLANTS(1) / ESBR(1);
    });
    call_after(ops.end_of_step_update, [&] {
      for (int i = CUS(1); i <= BRANCH_DOWN_SEGMENT(1); ++i)
        for (int k = KT; k <= KBOT(i); ++k)
          r.tracer = std::max(r.tracer, std::fabs(CONSTITUENT_CONCENTRATION(k, i, 1) - 1.0));
      for (double w : WATER_VOLUME_FRACTION) r.narrowest = std::min(r.narrowest, w);
    });
  });
  if (!normal_termination(r.status)) r.status += "; " + read_file("tv.err");
  return r;
}

TEST(SlowPlantBalance, AFilledAndDrainedChannelWithGrowingPlantsKeepsItsTracerAndClosesEveryBudget) {
  const ChannelBudget with = channel_budget(true);
  const ChannelBudget without = channel_budget(false);
  ASSERT_TRUE(normal_termination(with.status)) << with.status;
  ASSERT_TRUE(normal_termination(without.status)) << without.status;
  std::printf("filled and drained plant channel over 12 days (%d steps): surface layers", with.steps);
  for (int k : with.layers) std::printf(" %d", k);
  std::printf("; plants %.4e -> %.4e g, water fraction down to %.4f; with plants (without): tracer off by %.3e "
              "(%.3e), balances of the tracer mass %.3e (%.3e), heat %.3e (%.3e), volume %.3e (%.3e), plants %.3e; "
              "booked as displaced by the plants: %.3e of the water, %.3e of the heat\n",
              with.plant_mass_start, with.plant_mass_end, with.narrowest, with.tracer, without.tracer, with.mass,
              without.mass, with.heat, without.heat, with.volume, without.volume, with.plants, with.displaced_water,
              with.displaced_heat);
  EXPECT_EQ(with.layers, (std::vector<int>{3, 2, 3}));  // one layer added, one removed
  EXPECT_EQ(without.layers, with.layers);
  EXPECT_GT(with.plant_mass_end, 2.0 * with.plant_mass_start);  // the stands grew
  EXPECT_LT(with.narrowest, 0.92);
  EXPECT_LT(with.plants, 1e-10);
  // The tracer, its mass, the heat and the water keep as they do without
  // plants: there the continuity of the solved surface leaves the tracer
  // 4.9e-10 off 1 and the mass and heat budgets 1.2e-9 apart over the run.
  const double slack = 2.0;
  EXPECT_LT(with.tracer, std::max(slack * without.tracer, 1e-12));
  EXPECT_LT(with.mass, std::max(slack * without.mass, 1e-12));
  EXPECT_LT(with.heat, std::max(slack * without.heat, 1e-12));
  EXPECT_LT(with.volume, std::max(slack * without.volume, 1e-12));
}

struct RobustRun {
  std::string status, warnings;
  bool finite = true;
  bool extinction_from_file = false;
};

// The plant channel with stands at `initial` g/m^3 of density `density`;
// `customise` changes the case, `files` writes more input; run half a day.
RobustRun robust_channel(const char* initial, const char* density, const std::function<void(HydroCase&)>& customise,
                         const std::function<void()>& files) {
  ScratchDir dir;
  HydroCase c = channel(true);
  ControlFile& f = c.control;
  f.line(127, 1, data_line("MAC INI", {initial}));
  f.set(131, 1, 1, "0.02");
  f.set(131, 1, 2, density);
  if (customise) customise(c);
  c.write();
  std::string profile = "written by the tests\n\n\n";
  for (const char* day : {"0.0", "99999.0"}) profile += f8(day) + f8("0.0") + f8("0.0") + "\n";
  write_file("cdh_br1.npt", profile);
  if (files) files();
  RobustRun r;
  r.status = run_case_in_process([&](RunOperations& ops) {
    call_after(ops.end_of_step_update, [&r] {
      r.finite = r.finite && plants_finite();
      r.extinction_from_file = r.extinction_from_file || EXTINCTION_FROM_FILE(1);
    });
  });
  if (!normal_termination(r.status)) {
    r.status.append("; ");
    r.status.append(read_file("tv.err"));
  }
  if (exists("tv.wrn")) r.warnings = read_file("tv.wrn");
  return r;
}

TEST(CasePlantsRobust, PlantsThatWouldOverfillTheirCellsRunFiniteWithOneWarning) {
  // 50 g/m^3 of plants of 10 g/m^3 in the bottom cells of the moving channel
  // would take five times each of them.
  const PlantBalanceRun r = plant_balance_run("10.0", "50.0", 1.0);
  EXPECT_TRUE(normal_termination(r.status)) << r.status;
  EXPECT_TRUE(r.finite);
  EXPECT_EQ(r.narrowest, 0.05);
  EXPECT_EQ(count_of(r.warnings, "Macrophyte volume: the water fraction"), 1) << r.warnings;
  EXPECT_NE(r.warnings.find("is kept within 0.05 to 1"), std::string::npos) << r.warnings;
}

TEST(CasePlantsRobust, ExtinctionFromTheFileWithPlantsPresentRunsFinite) {
  // The file's extinction is 0 (clear water) and then 0.8 /m: the light of
  // the columns needs its value at k x h = 0.
  const RobustRun r = robust_channel(
      "2.0", "70000.0", [](HydroCase& c) { c.control.set(104, 1, 5, "      ON"); },
      [] {
        write_file("ext1.npt", "Extinction written by the tests\n\n\n" + fit8(0.0) + fit8(0.0) + "\n" +
                                   fit8(60.25) + fit8(0.8) + "\n" + fit8(99999.0) + fit8(0.8) + "\n");
      });
  EXPECT_TRUE(normal_termination(r.status)) << r.status;
  EXPECT_TRUE(r.extinction_from_file);
  EXPECT_TRUE(r.finite);
}

// A reservoir arm with plants that starts low, its two upstream segments dry,
// and is filled until the grid changes bring them in: segments 2-10 of
// 1000 m, 100 m wide from layer 2 down to bottom layers 4, 5, 6, 6, 7, 8, 9,
// 9, 9 over a floor at 0 m in 11 layers of 1 m, the surface at 5.5 m; the
// branch inflow fills it. A segment that comes in holds no plant-free cell
// volume from the first step: its widths must stay finite.
TEST(CasePlantsRobust, UpstreamSegmentsThatComeInWithPlantsKeepFiniteWidths) {
  constexpr double flow = 50.0;
  const std::vector<int> bottoms = {4, 5, 6, 6, 7, 8, 9, 9, 9};
  ScratchDir dir;
  CaseShape shape;
  shape.segments_per_branch = 9;
  shape.layers = 11;
  shape.tributaries = 1;
  shape.withdrawals = 1;
  shape.macrophytes = 1;
  HydroCase c(shape);
  ControlFile& f = c.control;
  f.line(11, 1, data_line("BRANCH G", {"2", "10", "0", "0", "0", "0", "1", fit8(0.0)}));
  f.set(12, 1, 3, fit8(0.0));
  f.set(15, 1, 4, "     OFF");
  f.set(17, 1, 5, "     OFF");
  f.set(17, 1, 9, "10.0");
  f.set(21, 1, 1, "  MIXLEN");
  f.set(48, 1, 1, "1.5").set(50, 1, 1, "10");
  f.set(53, 1, 1, "10");
  f.set(94, 1, 1, "      ON");
  f.line(125, 1, data_line("MACROPHY", {"      ON"}));
  f.line(127, 1, data_line("MAC INI", {"5.0"}));
  f.set(131, 1, 1, "0.02");
  const int n = shape.segments();
  c.lengths.assign(static_cast<std::size_t>(n), 1000.0);
  c.orientation.assign(static_cast<std::size_t>(n), 0.0);
  c.friction.assign(static_cast<std::size_t>(n), 0.03);
  c.layer_heights.assign(11, 1.0);
  c.surface.assign(static_cast<std::size_t>(n), 5.5);
  c.widths.assign(static_cast<std::size_t>(n), std::vector<double>(11, 0.0));
  for (int i = 2; i <= n - 1; ++i)
    for (int k = 2; k <= bottoms[static_cast<std::size_t>(i - 2)]; ++k)
      c.widths[static_cast<std::size_t>(i - 1)][static_cast<std::size_t>(k - 1)] = 100.0;
  c.days(60.0, 62.0).steps(100.0);
  c.write();
  const std::string header = "Series written by the tests\n\n\n";
  write_file("qwd.npt", header + fit8(0.0) + fit8(0.0) + "\n" + fit8(99999.0) + fit8(0.0) + "\n");
  write_file("qtr1.npt", header + fit8(0.0) + fit8(0.0) + "\n" + fit8(99999.0) + fit8(0.0) + "\n");
  write_file("ttr1.npt", header + fit8(0.0) + fit8(10.0) + "\n" + fit8(99999.0) + fit8(10.0) + "\n");
  write_file("ctr1.npt", header + fit8(0.0) + "\n" + fit8(99999.0) + "\n");
  bool filling = true, finite = true;
  int added = 0, first_cus = 0, cus_before = 0;
  const std::string status = run_case_in_process([&](RunOperations& ops) {
    call_after(ops.interpolate_inputs, [&] {
      QWD(1) = 0.0;
      QIN_FROM_FILE(1) = filling ? flow : 0.0;
      TIN_FROM_FILE(1) = 10.0;
      QTR(1) = 0.0;
      TTR(1) = 10.0;
    });
    call_after(ops.adjust_active_grid, [&] {
      if (first_cus == 0) first_cus = cus_before = CUS(1);
      if (CUS(1) < cus_before) added += cus_before - CUS(1);
      cus_before = CUS(1);
      if (WATERBODY_SURFACE_LAYER(1) == 4) filling = false;
    });
    call_after(ops.end_of_step_update, [&] { finite = finite && plants_finite(); });
  });
  EXPECT_TRUE(normal_termination(status)) << status << read_file("tv.err");
  EXPECT_EQ(first_cus, 4);
  EXPECT_EQ(added, 2);
  EXPECT_FALSE(filling);
  EXPECT_TRUE(finite);
}

// A still basin with rooted plants in its bottom layer (5 g/m^3 at a density
// of 24 g/m^3: water fraction 1 - 5/24 = 0.791667), a conservative tracer at
// 1 and the water at 20 deg C, nothing exchanged at the surface or the bed,
// and the nutrients on so that the plants' rates are computed and the stands
// die back in the dark: every cell keeps its tracer and its temperature to
// round-off through every kinetics pass, every planted cell holds its
// plant-free volume times its water fraction, and the balances close with
// the water the plants give back. With the narrowing of the old level alone
// the tracer of the planted cells fell to 0.7917 at the first step.
struct StillBasin {
  std::string status;
  double worst_tracer = 0.0, worst_temperature = 0.0, worst_volume = 0.0;
  double worst_mass = 0.0, worst_heat = 0.0;
  double lowest_fraction = 1.0, highest_fraction = 0.0;
  int steps = 0;
};

StillBasin still_basin(int interval) {
  ScratchDir dir;
  HydroCase c = resting_box({.generic = 1, .macrophytes = 1}, 2, 2);
  c.days(60.0, 65.0);
  ControlFile& f = c.control;
  f.set(13, 1, 1, "20.0");
  f.set(94, 1, 3, std::to_string(interval));
  switch_on(f, 2, 1.0);          // the tracer
  for (int jc : {3, 4}) switch_on(f, jc, 0.05);  // phosphate and ammonium
  f.line(125, 1, data_line("MACROPHY", {"      ON"}));
  f.line(127, 1, data_line("MAC INI", {"5.0"}));
  f.set(130, 1, 1, "1000.0");  // no spreading upwards
  f.set(131, 1, 2, "24.0");
  f.set(14, 1, 1, "      ON").set(14, 1, 2, "      ON").set(14, 1, 3, "      ON");  // the balances
  c.write();
  StillBasin r;
  r.status = run_case_in_process([&](RunOperations& ops) {
    call_after(ops.end_of_step_update, [&] {
      ++r.steps;
      for (int i = CUS(1); i <= BRANCH_DOWN_SEGMENT(1); ++i)
        for (int k = KT; k <= KBOT(i); ++k) {
          r.worst_tracer = std::max(r.worst_tracer, std::fabs(CONSTITUENT_CONCENTRATION_NEW(k, i, 2) - 1.0));
          r.worst_temperature = std::max(r.worst_temperature, std::fabs(T1(k, i) - 20.0));
          const double fr = WATER_VOLUME_FRACTION(k, i);
          const double base = BASE_WIDTH(k, i) * H2(k, i) * SEGMENT_LENGTH(i);
          const double water = CELL_AREA(k, i) * SEGMENT_LENGTH(i);
          r.worst_volume = std::max(r.worst_volume, std::fabs(water - base * fr) / (base * fr));
          if (k > KT) {
            r.lowest_fraction = std::min(r.lowest_fraction, fr);
            r.highest_fraction = std::max(r.highest_fraction, fr);
          }
        }
    });
    call_after(ops.check_balances, [&] {
      r.worst_mass = std::max(r.worst_mass, std::fabs(CMBRS(2, 1) - CMBRT(2, 1)) / CMBRS(2, 1));
      r.worst_heat = std::max(r.worst_heat, std::fabs(ESBR(1) - ETBR(1)) / ESBR(1));
    });
  });
  if (!normal_termination(r.status)) r.status += "; " + read_file("tv.err");
  return r;
}

TEST(CasePlantsStill, AStillBasinWithPlantsKeepsItsTracerAndTemperatureAtEveryKineticsInterval) {
  for (int interval : {1, 3}) {
    SCOPED_TRACE(interval);
    const StillBasin r = still_basin(interval);
    ASSERT_TRUE(normal_termination(r.status)) << r.status;
    EXPECT_EQ(r.steps, 120);
    std::printf("still basin with plants, kinetics every %d steps: tracer off by %.3e, temperature by %.3e, "
                "water volume by %.3e relative; water fraction %.6f..%.6f below the surface; mass balance %.3e, "
                "heat balance %.3e\n",
                interval, r.worst_tracer, r.worst_temperature, r.worst_volume, r.lowest_fraction,
                r.highest_fraction, r.worst_mass, r.worst_heat);
    EXPECT_LT(r.worst_tracer, 1e-12);
    EXPECT_LT(r.worst_temperature, 1e-12);
    EXPECT_LT(r.worst_volume, 1e-12);
    EXPECT_LT(r.lowest_fraction, 0.80);           // the plants narrow the bottom layer,
    EXPECT_GT(r.highest_fraction, r.lowest_fraction);  // and the narrowing changes as they die back
    EXPECT_LT(r.worst_mass, 1e-12);
    EXPECT_LT(r.worst_heat, 1e-12);
  }
}

// The example reservoir with its rooted plants (3 g/m^3 of a density of
// 70000 g/m^3: water fraction 0.999957), stopped at its restart file of day
// 90 and continued from it: the continued run's start-up geometry narrows the
// restored cells from the restored plants, and its first step leaves every
// planted cell at the temperature that the uninterrupted run gives it. The
// kinetic rates run every step, the light is absorbed by the water alone and
// the attached algae are off (a restart departs from those by design,
// another matter). The plants' share of the balances is not in the restart
// file: the heat and water they displaced before the stop are printed.
struct PlantedCells {
  std::string status;
  int32_t nit = 0;
  double jday = 0.0;
  std::vector<double> temperature;  // T1 of every planted cell after the step
  double displaced_heat = 0.0;   // the plants' heat term over the heat content, largest of the branches
  double displaced_water = 0.0;  // the water the plants displaced, m^3, all branches
};

PlantedCells planted_cells_after_step(bool restarted) {
  PlantedCells p;
  bool restart_written = false;
  p.status = run_case_in_process([&](RunOperations& ops) {
    call_after(ops.end_of_step_update, [&] {
      // The step that reaches day 90 writes the file; the next one is compared.
      if (!restarted && !restart_written) {
        restart_written = JDAY >= 90.0;
        return;
      }
      p.nit = NIT;
      p.jday = JDAY;
      for (int jw = 1; jw <= NWATERBODIES; ++jw)
        for (int jb = FIRST_BRANCH(jw); jb <= LAST_BRANCH(jw); ++jb) {
          for (int i = CUS(jb); i <= BRANCH_DOWN_SEGMENT(jb); ++i)
            for (int k = WATERBODY_SURFACE_LAYER(jw); k <= KBOT(i); ++k)
              if (MAC(k, i, 1) > 0.0) p.temperature.push_back(T1(k, i));
          p.displaced_heat = std::max(p.displaced_heat, std::fabs(BRANCH_ENERGY_PLANTS(jb) / ESBR(jb)));
          p.displaced_water += BRANCH_VOLUME_PLANTS(jb);
        }
      STOP_REQUESTED = true;
    });
  });
  STOP_REQUESTED = false;
  return p;
}

TEST(CasePlantsRestart, TheExampleContinuedFromDay90KeepsTheHeatOfItsPlantedCells) {
  ScratchDir dir;
  for (const auto& f : std::filesystem::directory_iterator(TV_EXAMPLES_DIR "/reservoir"))
    std::filesystem::copy_file(f.path(), dir.path() / f.path().filename());
  std::string control = read_file("tv_con.npt");
  example_for_exact_restart(control, true);
  write_file("tv_con.npt", control);
  const PlantedCells straight = planted_cells_after_step(false);
  ASSERT_NE(straight.status.find("Execution stopped"), std::string::npos) << straight.status;
  ASSERT_TRUE(exists("rso90.opt"));
  replace_card_line(control, "RESTART       ON       1     OFF", "RESTART       ON       1      ON");
  write_file("tv_con.npt", control);
  const PlantedCells restarted = planted_cells_after_step(true);
  ASSERT_NE(restarted.status.find("Execution stopped"), std::string::npos) << restarted.status;
  EXPECT_EQ(restarted.nit, straight.nit);
  EXPECT_EQ(restarted.jday, straight.jday);
  ASSERT_FALSE(straight.temperature.empty());
  ASSERT_EQ(restarted.temperature.size(), straight.temperature.size());
  double worst = 0.0;
  for (std::size_t n = 0; n < straight.temperature.size(); ++n)
    worst = std::max(worst, std::fabs(restarted.temperature[n] - straight.temperature[n]));
  std::printf("example continued from day 90: %zu planted cells, temperature off by %.3e deg C after the first "
              "step; the plants had displaced %.3e of the heat content and %.4g m^3 of water before the stop\n",
              straight.temperature.size(), worst, straight.displaced_heat, straight.displaced_water);
  EXPECT_LT(worst, 1e-12);
}

}  // namespace
}  // namespace tv
