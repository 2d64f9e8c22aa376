// The temperature step in whole runs, heat exchange off: a tributary mixes
// with the branch's inflow to the flow-weighted temperature, a temperature
// front travels at the flow speed, and the heat of every inflow and outflow
// closes the branch energy budgets in every step while the volume check stays
// silent.
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <string>
#include <vector>

#include "common/model_arrays.h"
#include "common/named_views.h"
#include "common/run_state.h"
#include "support/boundary_files.h"
#include "support/hydro_cases.h"
#include "support/hydro_run.h"
#include "support/read_case.h"

namespace tv {
namespace {

using namespace tv::testing;

std::string steady(const std::string& what, double v) { return hydro_detail::steady_value(what, v); }
// A series whose values all read as zero.
std::string none(const std::string& what) {
  return hydro_detail::series_header(what) + f8("0.0") + "\n" + f8("99999.0") + "\n";
}

// A flat one-layer branch 50 m wide and 2 m deep (layer 3, under 1 m of
// headroom in layer 2) of `segments` segments of `length` m, its bed at
// 100 m, fed upstream and, with `outlet`, released through a point sink at
// its downstream end; one tributary entry into segment `trib_segment`.
HydroCase one_layer_branch(int segments, double length, double slope, bool outlet, int tributaries) {
  CaseShape s;
  s.segments_per_branch = segments;
  s.layers = 4;
  s.tributaries = tributaries;
  s.structmax = outlet ? 1 : 0;
  HydroCase c(s);
  ControlFile& f = c.control;
  f.line(11, 1, data_line("BRANCH G", {"2", std::to_string(1 + segments), "0", outlet ? "0" : "-1", "0", "0", "1",
                                       fit8(slope)}));
  f.set(12, 1, 3, "100.0");
  f.set(15, 1, 4, "     OFF");
  f.set(17, 1, 5, "     OFF").set(17, 1, 9, "10.0");
  f.set(21, 1, 1, "  MIXLEN");
  if (outlet) {
    f.set(22, 1, 1, "1");
    f.set(23, 1, 1, "     OFF").set(24, 1, 1, "2").set(25, 1, 1, "3").set(26, 1, 1, "   POINT");
    f.set(27, 1, 1, "101.0").set(28, 1, 1, "0.0");
  }
  const int n = segments + 2;
  c.lengths.assign(static_cast<std::size_t>(n), length);
  c.orientation.assign(static_cast<std::size_t>(n), 0.0);
  c.friction.assign(static_cast<std::size_t>(n), 0.03);
  c.layer_heights = {1.0, 1.0, 2.0, 1.0};
  c.surface.assign(static_cast<std::size_t>(n), 0.0);
  c.widths.assign(static_cast<std::size_t>(n), std::vector<double>(4, 0.0));
  for (int i = 1; i <= n; ++i) {
    const std::size_t j = static_cast<std::size_t>(i - 1);
    // The bed falls by the slope over each segment; the boundary segments
    // are level with their neighbours.
    const int from_last = segments + 1 - std::min(std::max(i, 2), segments + 1);
    c.surface[j] = 100.0 + slope * length * from_last + 2.0;
    if (i > 1 && i < n) c.widths[j] = {0.0, 50.0, 50.0, 0.0};
  }
  return c;
}

// Runs the case of the current directory; `each_step` runs after every
// temperature step.
std::string run(const std::function<void()>& each_step) {
  return run_case_in_process([&](RunOperations& ops) {
    ops.show_run_end = [](Dialog*, const Text<72>&, int) {};
    call_after(ops.temperature_step, each_step);
  });
}

TEST(CaseTemperatureMixing, TributaryAndInflowSettleAtTheirFlowWeightedTemperature) {
  ScratchDir dir;
  // 10 m^3/s at 10 deg C in, 5 m^3/s at 16 deg C from the tributary into the
  // third segment, 15 m^3/s out: the flushing time of 250000 m^3 at 15 m^3/s
  // is 0.19 days, and the run lasts 1.2 days.
  HydroCase c = one_layer_branch(5, 500.0, 0.0, true, 1);
  c.control.set(53, 1, 1, "4");
  c.inflow = 10.0;
  c.inflow_temperature = 10.0;
  c.days(60.0, 61.2).steps(300.0);
  c.write();
  write_file("qot_br1.npt", steady("Outlet", 15.0));
  write_file("qtr1.npt", steady("Tributary", 5.0));
  write_file("ttr1.npt", steady("Tributary temperature", 16.0));
  write_file("ctr1.npt", none("Tributary concentrations"));
  double outflow_temperature = 0.0;
  const std::string status = run([&] { outflow_temperature = T1(WATERBODY_SURFACE_LAYER(1), 6); });
  ASSERT_TRUE(normal_termination(status)) << status << read_file("tv.err");
  EXPECT_NEAR(outflow_temperature, 12.0, 0.02);
}

// The normal-flow channel of the hydrodynamic cases (20 m wide, 2 m deep,
// slope 1e-4, Manning n 0.03, Manning's discharge 18.743 m^3/s: U = Q / (B h)
// = 0.469 m/s) in 25 segments of 400 m, so that the centre of segment 14 lies
// 5 km below the upstream end; the water starts at 10 deg C and the inflow
// brings 12 deg C, so the front's midpoint arrives after 5000 m / U = 1.07e4 s.
TEST(CaseTemperatureFront, MidpointOfAnInflowStepTravelsAtTheFlowSpeed) {
  ScratchDir dir;
  HydroCase c = one_layer_branch(25, 400.0, CHANNEL_SLOPE, false, 0);
  for (auto& w : c.widths)
    for (double& b : w)
      if (b > 0.0) b = CHANNEL_WIDTH;
  c.inflow = CHANNEL_FLOW;
  c.inflow_temperature = 12.0;
  c.downstream_head = 100.0 - CHANNEL_SLOPE * 200.0 + CHANNEL_DEPTH;
  c.days(60.0, 60.0 + 14000.0 / 86400.0).steps(60.0);
  c.write();
  // The time (s from the start) at which segment 14 passes 11 deg C, between
  // the ends of the two steps around it, and the mean face velocity then.
  double arrival = -1.0, speed = 0.0, t_before = 0.0, t_value = 10.0;
  const std::string status = run([&] {
    const int kt = WATERBODY_SURFACE_LAYER(1);
    const double t = ELAPSED_SECONDS + DLT - 60.0 * 86400.0, v = T1(kt, 14);
    if (arrival < 0.0 && v >= 11.0) {
      arrival = t_before + (11.0 - t_value) / (v - t_value) * (t - t_before);
      for (int i = 2; i <= 25; ++i) speed += U(kt, i) / 24.0;
    }
    t_before = t;
    t_value = v;
  });
  ASSERT_TRUE(normal_termination(status)) << status << read_file("tv.err");
  ASSERT_GT(arrival, 0.0);
  EXPECT_NEAR(speed, CHANNEL_FLOW / (CHANNEL_WIDTH * CHANNEL_DEPTH), 0.01);
  EXPECT_NEAR(arrival / (5000.0 / speed), 1.0, 0.05) << arrival;
}

namespace budget {

// A branch of ten segments of 1000 m, 30 m wide, its surface at 103.5 m in
// layer 2 over four layers of 1 m (the control-file writer's bathymetry), at
// 10 deg C, heat exchange off, with evaporation and precipitation on, air
// 15 deg C, dew point 10 deg C, 3 m/s of wind at 2 m.
ControlFile basin(const CaseShape& s) {
  ControlFile c(s);
  c.set(5, 1, 2, "61.0");
  c.set(8, 1, 1, "120.0");
  c.set(13, 1, 1, "10.0");
  c.set(14, 1, 5, "      ON").set(14, 1, 6, "      ON");
  c.set(15, 1, 4, "     OFF");
  c.set(17, 1, 9, "2.0");
  // The outlet of branch 1, a point sink at 101.5 m drawing from layers 2-5.
  c.set(22, 1, 1, "1");
  c.set(23, 1, 1, "     OFF").set(24, 1, 1, "2").set(25, 1, 1, "5").set(26, 1, 1, "   POINT");
  c.set(27, 1, 1, "101.5").set(28, 1, 1, "0.0");
  return c;
}

CaseShape shape(int branches, int tributaries, int withdrawals) {
  CaseShape s;
  s.branches = branches;
  s.segments_per_branch = 10;
  s.structmax = 1;
  s.tributaries = tributaries;
  s.withdrawals = withdrawals;
  return s;
}

void write(const ControlFile& c, const std::vector<std::pair<std::string, std::string>>& files) {
  write_case(c);
  put_surface_inside_layer_2(c);
  write_boundary_files(c.shape());
  const std::string weather = f8("15.0") + f8("10.0") + f8("3.0") + f8("0.0") + f8("5.0");
  write_file("met1.npt", "meteorology\n\n\n" + f8("0.0") + weather + "\n" + f8("99999.0") + weather + "\n");
  write_file("el_obs.npt", observed_elevations());
  for (const auto& [name, text] : files) write_file(name, text);
}

double budgets() {
  double s = 0.0;
  for (int jb = 1; jb <= NBRANCHES; ++jb)
    s += BRANCH_ENERGY_EVAPORATION(jb) + BRANCH_ENERGY_PRECIPITATION(jb) + BRANCH_ENERGY_TRIBUTARY(jb) +
         BRANCH_ENERGY_DISTRIBUTED_TRIBUTARY(jb) + BRANCH_ENERGY_WITHDRAWAL(jb) + BRANCH_ENERGY_UPSTREAM_HEAD(jb) +
         BRANCH_ENERGY_DOWNSTREAM_HEAD(jb) + BRANCH_ENERGY_INFLOW(jb) + BRANCH_ENERGY_OUTFLOW(jb) +
         BRANCH_ENERGY_SURFACE(jb) + BRANCH_ENERGY_SEDIMENT(jb) + BRANCH_ENERGY_ICE(jb);
  return s;
}

double sources() {
  double s = 0.0;
  for (int i = 1; i <= NSEGMENTS; ++i)
    for (int k = 1; k <= NLAYERS; ++k) s += HEAT_SOURCE(k, i);
  return s;
}

struct Result {
  std::string status;
  int steps = 0;
  double worst_sources = 0.0;  // |budget increments - DLT x sources| / the sources' size
  double worst_content = 0.0;  // |ESBR - ETBR| / ETBR, every step and branch
  double worst_lag = 0.0;      // side arm: the main stem's head booking against the step before's flux
  double content_change = 0.0;
};

// Runs the written case, checking every step.
Result run_checked(bool side_arm) {
  Result r;
  double before = 0.0, pending = 0.0, first_content = 0.0, last_content = 0.0;
  r.status = run_case_in_process([&](RunOperations& ops) {
    ops.show_run_end = [](Dialog*, const Text<72>&, int) {};
    auto inner = ops.temperature_step;
    ops.temperature_step = [&, inner] {
      before = budgets();
      const double stem_head = BRANCH_ENERGY_DOWNSTREAM_HEAD(1);
      inner();
      const double increment = budgets() - before, expected = DLT * sources();
      r.worst_sources = std::max(r.worst_sources, std::fabs(increment - expected) / std::max(1.0, std::fabs(expected)));
      if (side_arm) {
        // What the side arm's head face carried in the step before enters the
        // main stem's joined segment now.
        const double booked = BRANCH_ENERGY_DOWNSTREAM_HEAD(1) - stem_head;
        r.worst_lag = std::max(r.worst_lag, std::fabs(booked - pending) / std::max(1.0, std::fabs(pending)));
        pending = 0.0;
        for (int k = 1; k <= NLAYERS; ++k) pending += DOWNSTREAM_HEAD_HEAT_FLUX(k, 2) * DLT;
      }
    };
    call_after(ops.check_balances, [&] {
      ++r.steps;
      double content = 0.0;
      for (int jb = 1; jb <= NBRANCHES; ++jb) {
        r.worst_content = std::max(r.worst_content, std::fabs(ESBR(jb) - ETBR(jb)) / std::fabs(ETBR(jb)));
        content += ESBR(jb);
      }
      if (r.steps == 1) first_content = content;
      last_content = content;
    });
  });
  r.content_change = last_content - first_content;
  return r;
}

}  // namespace budget

// A flow-through branch: 10 m^3/s in at 20 deg C, a tributary of 2 m^3/s at
// 25 deg C into segment 4, a withdrawal of 2 m^3/s from segment 8, 10 m^3/s
// out through the outlet, 1 cm a day of rain at 5 deg C and the evaporation.
TEST(CaseTemperatureBudget, FlowThroughBranchClosesItsEnergyBudgetEveryStep) {
  ScratchDir dir;
  ControlFile c = budget::basin(budget::shape(1, 1, 1));
  c.set(53, 1, 1, "4").set(47, 1, 1, "8");
  budget::write(c, {{"qin_br1.npt", steady("Inflow", 10.0)},
                    {"tin_br1.npt", steady("Inflow temperature", 20.0)},
                    {"qot_br1.npt", steady("Outlet", 10.0)},
                    {"qtr1.npt", steady("Tributary", 2.0)},
                    {"ttr1.npt", steady("Tributary temperature", 25.0)},
                    {"qwd.npt", steady("Withdrawal", 2.0)},
                    {"pre_br1.npt", steady("Precipitation", 1.1574e-7)},
                    {"tpr_br1.npt", steady("Precipitation temperature", 5.0)}});
  const budget::Result r = budget::run_checked(false);
  ASSERT_TRUE(normal_termination(r.status)) << r.status << read_file("tv.err");
  ASSERT_GT(r.steps, 500);
  EXPECT_LT(r.worst_sources, 1e-12);
  EXPECT_LT(r.worst_content, 1e-10);
  // The warm inflows did warm the branch; the volume check stayed silent.
  EXPECT_GT(r.content_change, 1e6);
  EXPECT_FALSE(exists("tv.wrn")) << read_file("tv.wrn");
}

// A side arm (branch 2) carrying 5 m^3/s at 30 deg C ends at an internal head
// on segment 6 of the main stem, which takes 10 m^3/s in at 20 deg C and
// releases 15 m^3/s.
TEST(CaseTemperatureBudget, SideArmHeatIsBookedInTheMainStemOneStepLater) {
  ScratchDir dir;
  ControlFile c = budget::basin(budget::shape(2, 0, 0));
  c.set(14, 1, 5, "     OFF").set(14, 1, 6, "     OFF");
  c.set(11, 2, 4, "6");
  budget::write(c, {{"qin_br1.npt", steady("Inflow", 10.0)},
                    {"qin_br2.npt", steady("Inflow", 5.0)},
                    {"tin_br1.npt", steady("Inflow temperature", 20.0)},
                    {"tin_br2.npt", steady("Inflow temperature", 30.0)},
                    {"qot_br1.npt", steady("Outlet", 15.0)}});
  const budget::Result r = budget::run_checked(true);
  ASSERT_TRUE(normal_termination(r.status)) << r.status << read_file("tv.err");
  ASSERT_GT(r.steps, 500);
  EXPECT_LT(r.worst_sources, 1e-12);
  EXPECT_LT(r.worst_content, 1e-10);
  EXPECT_LT(r.worst_lag, 1e-12);
  EXPECT_FALSE(exists("tv.wrn")) << read_file("tv.wrn");
}

// The side-arm case of the budget runs with snapshot and time-series output,
// in each transport scheme, on 1 and on 4 threads: the same bits of T1 after
// every step, and the same output records (all but the lines with the clock).
TEST(CaseTemperatureThreads, SideArmGivesTheSameBitsOnOneAndFourThreads) {
  auto filtered = [](const std::string& text) {
    std::string out, line;
    for (char ch : text) {
      if (ch != '\n') {
        line += ch;
        continue;
      }
      if (line.find("termination at") == std::string::npos && line.find("CPU") == std::string::npos &&
          line.find("Model run at") == std::string::npos)
        out += line + "\n";
      line.clear();
    }
    return out;
  };
  for (const char* scheme : {"  UPWIND", "QUICKEST", "ULTIMATE"}) {
    SCOPED_TRACE(scheme);
    std::vector<std::vector<double>> fields[2];
    std::string files[2];
    for (int pass = 0; pass < 2; ++pass) {
      ScratchDir dir;
      CaseShape s = budget::shape(2, 0, 0);
      s.threads = pass == 0 ? 1 : 4;
      ControlFile c = budget::basin(s);
      c.set(14, 1, 5, "     OFF").set(14, 1, 6, "     OFF");
      c.set(11, 2, 4, "6");
      c.set(5, 1, 2, "60.14");
      c.set(19, 1, 1, scheme);
      c.set(58, 1, 1, "      ON").set(58, 1, 2, "1").set(58, 1, 3, "2");
      c.lines(59, list_lines("SNP DATE", {"60.0"})).lines(60, list_lines("SNP FREQ", {"0.02"}));
      c.lines(61, list_lines("SNP SEG", {"3", "6"}));
      c.line(82, 1, data_line("TSR PLOT", {"      ON", "1", "2"}));
      c.lines(83, list_lines("TSR DATE", {"60.0"})).lines(84, list_lines("TSR FREQ", {"0.001"}));
      c.lines(85, list_lines("TSR SEG", {"6", "14"})).lines(86, list_lines("TSR LAYE", {"0.5", "0.5"}));
      budget::write(c, {{"qin_br1.npt", steady("Inflow", 10.0)},
                        {"qin_br2.npt", steady("Inflow", 5.0)},
                        {"tin_br1.npt", steady("Inflow temperature", 20.0)},
                        {"tin_br2.npt", steady("Inflow temperature", 30.0)},
                        {"qot_br1.npt", steady("Outlet", 15.0)}});
      const std::string status = run([&] { fields[pass].emplace_back(T1.begin(), T1.end()); });
      ASSERT_TRUE(normal_termination(status)) << status << read_file("tv.err");
      for (const char* name : {"snp1.npt", "tsr_1_seg6.opt", "tsr_2_seg14.opt"}) {
        ASSERT_TRUE(exists(name)) << name;
        files[pass] += filtered(read_file(name));
      }
    }
    ASSERT_GE(fields[0].size(), 100u);
    ASSERT_EQ(fields[0].size(), fields[1].size());
    for (std::size_t n = 0; n < fields[0].size(); ++n) ASSERT_TRUE(fields[0][n] == fields[1][n]) << "step " << n;
    EXPECT_TRUE(files[0] == files[1]) << "the output records differ";
  }
}

}  // namespace
}  // namespace tv
