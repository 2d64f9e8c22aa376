// Whole runs of the constituent step with a tracer, a generic constituent
// without decay or settling: in the wind-driven closed basin its mass stays
// what it was and a uniform field stays uniform; in a flow-through branch
// with a tributary, an outflowing tributary and a withdrawal every step
// changes its mass by DLT times the sum of its sources, and the inflow's
// concentration fills the branch without overshoot; with constituents on
// but no state variable active the run is clean.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <map>
#include <sstream>
#include <string>
#include <vector>

#include "common/clock.h"
#include "common/model_arrays.h"
#include "common/restart_codec.h"
#include "common/run_scalars.h"
#include "common/run_state.h"
#include "common/state_layout.h"
#include "driver/run_model.h"
#include "output/restart_records.h"
#include "support/boundary_files.h"
#include "support/hydro_cases.h"
#include "support/hydro_run.h"
#include "support/read_case.h"
#include "support/restart_cases.h"
#include "test_support.h"
#include "window/dialog.h"

namespace tv {
namespace {

using namespace tv::testing;

// The control file with `generic` generic constituents: the cards whose
// lines follow the group counts come from a control file of the new shape,
// all others stay.
ControlFile with_generic(const ControlFile& base, int generic) {
  CaseShape s = base.shape();
  s.generic = generic;
  ControlFile f(s);
  for (int n = 0; n < 195; ++n) {
    const bool follows_groups = n == 3 || n == 95 || (n >= 98 && n <= 103) || n == 108;
    if (!follows_groups) f.card(n) = base.card(n);
  }
  return f;
}
HydroCase with_generic(const HydroCase& base, int generic) {
  HydroCase c = base;
  c.control = with_generic(base.control, generic);
  return c;
}

// Constituents on, the first generic constituent (state variable 2) active
// at a uniform initial concentration in every waterbody.
void tracer_on(ControlFile& f, double initial) {
  f.set(94, 1, 1, "      ON");
  f.set(95, 2, 1, "      ON");
  for (int w = 1; w <= f.shape().waterbodies; ++w) f.set(98, 2, w, fit8(initial));
}

// The largest departure of the tracer from c over the active cells, g/m^3.
double departure_from(double c) {
  double d = 0.0;
  for (int jw = 1; jw <= NWATERBODIES; ++jw)
    for (int jb = FIRST_BRANCH(jw); jb <= LAST_BRANCH(jw); ++jb)
      for (int i = CUS(jb); i <= BRANCH_DOWN_SEGMENT(jb); ++i)
        for (int k = WATERBODY_SURFACE_LAYER(jw); k <= KBOT(i); ++k)
          d = std::max(d, std::fabs(CONSTITUENT_CONCENTRATION_NEW(k, i, 2) - c));
  return d;
}

std::string steady_series(const std::string& v) {
  return "written by the tests\n\n\n" + f8("0.0") + f8(v) + "\n" + f8("99999.0") + f8(v) + "\n";
}

constexpr int TRACER = 2;

// Mass of the tracer over the active cells, g, at the new level (after the
// constituent step) or at the start of the step.
double tracer_mass(bool after) {
  double m = 0.0;
  for (int jw = 1; jw <= NWATERBODIES; ++jw)
    for (int jb = FIRST_BRANCH(jw); jb <= LAST_BRANCH(jw); ++jb)
      for (int i = CUS(jb); i <= BRANCH_DOWN_SEGMENT(jb); ++i)
        for (int k = WATERBODY_SURFACE_LAYER(jw); k <= KBOT(i); ++k)
          m += after ? CONSTITUENT_CONCENTRATION_NEW(k, i, TRACER) * CELL_AREA_NEW(k, i) * SEGMENT_LENGTH(i)
                     : CONSTITUENT_CONCENTRATION_OLD(k, i, TRACER) * CELL_AREA(k, i) * SEGMENT_LENGTH(i);
  return m;
}

TEST(CaseConstituentTracer, ClosedBasinUnderWindKeepsTracerMassAndUniformity) {
  ScratchDir dir;
  HydroCase c = with_generic(wind_setup(), 1);
  tracer_on(c.control, 1.0);
  c.write();
  double m0 = -1.0, worst_mass = 0.0, worst_uniform = 0.0;
  int steps = 0;
  const std::string status = run_case_in_process([&](RunOperations& ops) {
    auto inner = ops.constituent_step;
    ops.constituent_step = [&, inner] {
      if (m0 < 0.0) m0 = tracer_mass(false);
      inner();
      ++steps;
      worst_mass = std::max(worst_mass, std::fabs(tracer_mass(true) - m0) / m0);
      worst_uniform = std::max(worst_uniform, departure_from(1.0));
    };
  });
  ASSERT_TRUE(normal_termination(status)) << status << read_file("tv.err");
  EXPECT_GT(steps, 1000);
  EXPECT_LT(worst_mass, 1e-10);
  EXPECT_LT(worst_uniform, 1e-12);
}

// A branch of 5 segments of 1000 m, 30 m wide, 4.5 m deep: 10 m^3/s in at
// the upstream end at 1 g/m^3, 10 m^3/s out through a point outlet; a
// tributary of 1 m^3/s at 1 g/m^3 into segment 3, a tributary flowing out at
// 0.5 m^3/s from segment 4 and a withdrawal of 0.5 m^3/s from segment 5. The
// branch starts clean and is flushed ten times over (6.75e5 m^3 in 0.78 days
// each), with upwind transport.
ControlFile flow_through_case(double days) {
  CaseShape s;
  s.segments_per_branch = 5;
  s.structmax = 1;
  s.tributaries = 2;
  s.withdrawals = 1;
  s.generic = 1;
  ControlFile f(s);
  f.set(5, 1, 2, fit8(60.0 + days));
  f.set(8, 1, 1, "120.0");
  f.set(13, 1, 1, "10.0");
  f.set(15, 1, 4, "     OFF");  // no heat exchange
  f.set(17, 1, 9, "2.0");
  f.set(19, 1, 1, "  UPWIND");
  // the outlet of the branch, a point sink at 102.5 m drawing from layers 2-5
  f.set(22, 1, 1, "1");
  f.set(23, 1, 1, "     OFF").set(24, 1, 1, "2").set(25, 1, 1, "5").set(26, 1, 1, "   POINT");
  f.set(27, 1, 1, "102.5").set(28, 1, 1, "0.0");
  // tributaries into segments 3 and 4, withdrawal from segment 5
  f.lines(53, {data_line("TRIB SEG", {"3", "4"})});
  f.lines(47, {data_line("WD SEG", {"5"})});
  tracer_on(f, 0.0);
  f.set(100, 2, 1, "      ON");  // the branch inflow carries the tracer
  f.set(101, 2, 1, "      ON");  // so do the tributaries
  f.set(101, 2, 2, "      ON");
  return f;
}

void write_flow_through(const ControlFile& f) {
  write_case(f);
  write_boundary_files(f.shape());
  write_file("el_obs.npt", observed_elevations());
  auto steady = [](const std::string& name, const std::string& v) {
    write_file(name, "written by the tests\n\n\n" + f8("0.0") + f8(v) + "\n" + f8("99999.0") + f8(v) + "\n");
  };
  steady("qin_br1.npt", "10.0");
  steady("tin_br1.npt", "10.0");
  steady("cin_br1.npt", "1.0");
  steady("qot_br1.npt", "10.0");
  steady("qtr1.npt", "1.0");
  steady("ttr1.npt", "10.0");
  steady("ctr1.npt", "1.0");
  steady("qtr2.npt", "-0.5");
  steady("ttr2.npt", "10.0");
  steady("ctr2.npt", "5.0");  // not read: the tributary flows out
  steady("qwd.npt", "0.5");
}

TEST(CaseConstituentTracer, FlowThroughSourcesChangeTheMassByTheirSumAndFillTheBranch) {
  ScratchDir dir;
  const ControlFile f = flow_through_case(8.0);
  write_flow_through(f);
  double worst_balance = 0.0, highest = 0.0, outflow = 0.0;
  int steps = 0;
  const std::string status = run_case_in_process([&](RunOperations& ops) {
    auto inner = ops.constituent_step;
    ops.constituent_step = [&, inner] {
      const double before = tracer_mass(false);
      inner();
      ++steps;
      // the net source of the step, and the gross exchange that sets its round-off
      double sources = 0.0, gross = 0.0;
      for (int i = CUS(1); i <= BRANCH_DOWN_SEGMENT(1); ++i)
        for (int k = WATERBODY_SURFACE_LAYER(1); k <= KBOT(i); ++k) {
          sources += BOUNDARY_SOURCE_SINK(k, i, TRACER);
          gross += std::fabs(BOUNDARY_SOURCE_SINK(k, i, TRACER));
          highest = std::max(highest, CONSTITUENT_CONCENTRATION_NEW(k, i, TRACER));
        }
      const double change = tracer_mass(true) - before;
      worst_balance = std::max(worst_balance, std::fabs(change - DLT * sources) / (DLT * gross));
      // flow-weighted concentration of the outlet
      double q = 0.0, qc = 0.0;
      for (int k = WATERBODY_SURFACE_LAYER(1); k <= KBOT(BRANCH_DOWN_SEGMENT(1)); ++k) {
        q += QOUT(k, 1);
        qc += QOUT(k, 1) * CONSTITUENT_CONCENTRATION_NEW(k, BRANCH_DOWN_SEGMENT(1), TRACER);
      }
      outflow = qc / q;
    };
  });
  ASSERT_TRUE(normal_termination(status)) << status << read_file("tv.err");
  EXPECT_GT(steps, 1000);
  EXPECT_LT(worst_balance, 1e-12);
  EXPECT_LE(highest, 1.0 + 1e-12);
  EXPECT_NEAR(outflow, 1.0, 1e-3);
}

// Constituents on with every group count 0 and no state variable active: the
// step has nothing to dispatch, place or transport, and the run ends cleanly.
TEST(CaseConstituentTracer, ConstituentsOnWithoutActiveVariablesRunClean) {
  ScratchDir dir;
  HydroCase c = wind_setup();
  c.days(60.0, 60.25);
  c.control.set(94, 1, 1, "      ON");
  c.write();
  const std::string status = run_case_in_process();
  EXPECT_TRUE(normal_termination(status)) << status;
  EXPECT_FALSE(exists("tv.err"));
  EXPECT_EQ(NACTIVE_CONSTITUENTS, 0);
}

// A side arm (branch 2, segments 14-23) ends on segment 6 of the main stem
// (branch 1, segments 2-11) in one waterbody; both are closed and a wind of
// 5 m/s along the main stem sloshes the water across the junction. The tracer
// that leaves the arm in a step enters the main stem in the next, so the mass
// in the water plus the arm's last step mass stays what it was; a uniform
// tracer stays uniform; and in the first step the main stem gains nothing.
TEST(CaseConstituentTracer, SideArmJunctionKeepsTheMassWithTheStepMasses) {
  ScratchDir dir;
  CaseShape s;
  s.branches = 2;
  s.segments_per_branch = 10;
  ControlFile f = with_generic(ControlFile(s), 1);
  f.set(5, 1, 2, "62.0").set(8, 1, 1, "120.0").set(15, 1, 4, "     OFF").set(17, 1, 9, "10.0");
  f.set(11, 2, 4, "6");
  tracer_on(f, 1.0);
  write_case(f);
  write_boundary_files(f.shape());
  write_file("el_obs.npt", observed_elevations());
  const std::string weather = f8("10.0") + f8("5.0") + f8("5.0") + f8("0.0") + f8("5.0");
  write_file("met1.npt", "meteorology\n\n\n" + f8("0.0") + weather + "\n" + f8("99999.0") + weather + "\n");
  auto total = [] {
    double m = tracer_mass(true);
    for (int k = 1; k <= NLAYERS; ++k) m += DOWNSTREAM_HEAD_STEP_MASS(k, TRACER, 2) - UPSTREAM_HEAD_STEP_MASS(k, TRACER, 2);
    return m;
  };
  double m0 = -1.0, worst_mass = 0.0, worst_uniform = 0.0, exchanged = 0.0, first_gain = -1.0;
  const std::string status = run_case_in_process([&](RunOperations& ops) {
    auto inner = ops.constituent_step;
    ops.constituent_step = [&, inner] {
      if (m0 < 0.0) m0 = tracer_mass(false);
      inner();
      if (first_gain < 0.0) {
        first_gain = 0.0;
        for (int k = 1; k <= NLAYERS; ++k) first_gain += std::fabs(BOUNDARY_SOURCE_SINK(k, 6, TRACER));
      }
      for (int k = 1; k <= NLAYERS; ++k) exchanged += std::fabs(DOWNSTREAM_HEAD_CONSTITUENT_FLUX(k, TRACER, 2)) * DLT;
      worst_uniform = std::max(worst_uniform, departure_from(1.0));
    };
    call_after(ops.end_of_step_update, [&] { worst_mass = std::max(worst_mass, std::fabs(total() - m0) / m0); });
  });
  ASSERT_TRUE(normal_termination(status)) << status << read_file("tv.err");
  EXPECT_EQ(first_gain, 0.0);
  EXPECT_GT(exchanged, 1e-3 * m0);
  EXPECT_LT(worst_mass, 1e-10);
  EXPECT_LT(worst_uniform, 1e-10);
}

// The two waterbodies of different layer heights, joined by a head at either
// end, with 10 m^3/s at 1 g/m^3 into a channel at 1 g/m^3: the tracer
// crosses the junction by the overlap of the two layer grids and stays
// uniform in both waterbodies.
TEST(CaseConstituentTracer, UniformTracerStaysUniformAcrossAHeadJunction) {
  for (Junction j : {Junction::downstream_head, Junction::upstream_head}) {
    SCOPED_TRACE(static_cast<int>(j));
    ScratchDir dir;
    TwoWaterbodyCase c = two_waterbodies(j);
    c.control = with_generic(c.control, 1);
    c.days(60.0, 61.0);
    tracer_on(c.control, 1.0);
    c.control.set(100, 2, 1, "      ON");
    c.write();
    write_file("cin_br1.npt", steady_series("1.0"));
    double worst = 0.0;
    const std::string status = run_case_in_process([&](RunOperations& ops) {
      call_after(ops.constituent_step, [&] { worst = std::max(worst, departure_from(1.0)); });
    });
    ASSERT_TRUE(normal_termination(status)) << status << read_file("tv.err");
    EXPECT_LT(worst, 1e-10);
  }
}

// The example reservoir's tracer: the main arm's inflow carries 1 g/m^3 into
// a reservoir that starts clean, the side arm's none. After two days the
// tracer has entered the main arm's first segment and not the side arm, and
// no cell holds noticeably more than the inflow or less than nothing (the
// case's third-order scheme and the centred implicit share of the vertical
// advection may undershoot a little at the front: bounds within 1 %).
TEST(CaseConstituentTracer, ExampleReservoirCarriesTheMainArmsTracer) {
  ScratchDir dir;
  for (const auto& f : std::filesystem::directory_iterator(TV_EXAMPLES_DIR "/reservoir"))
    std::filesystem::copy_file(f.path(), dir.path() / f.path().filename());
  std::string control = read_file("tv_con.npt");
  const std::string days = "TIME CON    60.0   120.0";
  ASSERT_NE(control.find(days), std::string::npos);
  control.replace(control.find(days), days.size(), "TIME CON    60.0    62.0");
  write_file("tv_con.npt", control);
  const int tracer = 3;  // after the dissolved solids and the water age
  double highest = 0.0, lowest = 1.0, main_arm = 0.0, side_arm = 1.0;
  const std::string status = run_case_in_process([&](RunOperations& ops) {
    call_after(ops.constituent_step, [&] {
      for (int jb = 1; jb <= NBRANCHES; ++jb)
        for (int i = CUS(jb); i <= BRANCH_DOWN_SEGMENT(jb); ++i)
          for (int k = WATERBODY_SURFACE_LAYER(1); k <= KBOT(i); ++k) {
            highest = std::max(highest, CONSTITUENT_CONCENTRATION_NEW(k, i, tracer));
            lowest = std::min(lowest, CONSTITUENT_CONCENTRATION_NEW(k, i, tracer));
          }
      main_arm = CONSTITUENT_CONCENTRATION_NEW(WATERBODY_SURFACE_LAYER(1), CUS(1), tracer);
      side_arm = CONSTITUENT_CONCENTRATION_NEW(WATERBODY_SURFACE_LAYER(1), CUS(2), tracer);
    });
  });
  ASSERT_TRUE(normal_termination(status)) << status << read_file("tv.err");
  EXPECT_GT(main_arm, 0.1);
  EXPECT_LT(side_arm, 1e-3 * main_arm);
  EXPECT_LE(highest, 1.01);
  EXPECT_GE(lowest, -0.01);
}

// The restart items as a run ends, by name, the processor times left out.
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

struct Outcome {
  std::string status;
  std::map<std::string, std::vector<char>> state;
  std::map<std::string, std::string> files;
  double first_day = -1.0;  // the day at the start of the run's first step
};

// Run the case of the current directory, stopped after the first step that
// reaches stop_day (> 0) or continued from rso.opt (restart). The driver is
// called here, not through run_case_in_process, which clears the Restart
// press before the run.
Outcome run_channel(double stop_day, bool restart) {
  Outcome o;
  run_operations() = default_run_operations();
  RunOperations& ops = run_operations();
  if (stop_day > 0.0)
    call_after(ops.end_of_step_update, [stop_day] {
      if (JDAY >= stop_day) STOP_REQUESTED = true;
    });
  ops.assemble_sources_sinks = [&o, inner = ops.assemble_sources_sinks] {
    if (o.first_day < 0.0) o.first_day = JDAY;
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
  run_operations() = default_run_operations();
  o.status = STATUS_TEXT.trimmed();
  RESTART_REQUESTED = false;
  STOP_REQUESTED = false;
  ERROR_STOP = false;
  for (const auto& f : std::filesystem::directory_iterator(".")) {
    const std::string name = f.path().filename().string();
    if (name.rfind("tsr_", 0) == 0) o.files[name] = read_file(name);
  }
  return o;
}

// The moving channel with a tracer and a decaying constituent beside it
// (state variable 3: 20 per day at 20 deg C, theta 1.04): both 0.5 g/m^3 at
// the start, the same new inflow concentration every day, kinetics in every
// step, printed in the time series.
MovingChannel channel_with_tracer() {
  MovingChannel c = moving_channel();
  c.hydro = with_generic(c.hydro, 2);
  ControlFile& f = c.hydro.control;
  tracer_on(f, 0.5);
  f.set(95, 3, 1, "      ON").set(98, 3, 1, fit8(0.5));
  f.set(108, 2, 1, "1.04").set(108, 2, 3, "20.0");
  f.set(94, 1, 3, "1");
  for (int jc : {2, 3}) f.set(99, jc, 1, "      ON").set(100, jc, 1, "      ON");
  return c;
}

void write_channel_with_tracer() {
  channel_with_tracer().write();
  const std::string header = "written by the tests\n\n\n";
  const double inflow[] = {1.0, 0.2, 1.4, 0.6, 1.1, 0.3, 0.9, 1.5, 0.4, 0.8, 1.2, 0.7};
  std::string cin = header;
  for (int d = 0; d < 12; ++d) cin += fit8(1.0 + d) + fit8(inflow[d]) + fit8(inflow[d]) + "\n";
  write_file("cin_br1.npt", cin);
  // the downstream head's profiles of layers 2-5, one record for each
  // constituent, at 1 g/m^3 should the flow turn
  std::string profile;
  for (const char* day : {"0.0", "99999.0"})
    for (int jc = 2; jc <= 3; ++jc) profile += f8(day) + f8("1.0") + f8("1.0") + f8("1.0") + f8("1.0") + "\n";
  write_file("cdh_br1.npt", header + profile);
}

TEST(CaseConstituentTracer, TracerStoppedOnDay5ContinuesExactlyAfterTheRestart) {
  fix_clock_for_tests(ClockReading{2026, 12, 21, 8, 0, 0, 0});
  Outcome whole, continued;
  {
    ScratchDir dir;
    write_channel_with_tracer();
    whole = run_channel(0.0, false);
    EXPECT_FALSE(exists("tv.wrn")) << read_file("tv.wrn");
  }
  {
    ScratchDir dir;
    write_channel_with_tracer();
    const Outcome first = run_channel(5.0, false);
    ASSERT_EQ(first.status, "Execution stopped at 08:00:00 on 12/21/26");
    continued = run_channel(0.0, true);
  }
  fix_clock_for_tests(std::nullopt);
  ASSERT_EQ(whole.status, "Normal termination at 08:00:00 on 12/21/26");
  EXPECT_EQ(continued.status, whole.status);
  // the continued run took up the stopped run's state
  EXPECT_EQ(whole.first_day, 1.0);
  EXPECT_GE(continued.first_day, 5.0);
  EXPECT_LT(continued.first_day, 5.1);
  ASSERT_FALSE(whole.files.empty());
  // the time series print the tracer and the decaying constituent; the
  // continued file is cut back to the restart point and carries on
  for (const auto& [name, text] : whole.files) {
    ASSERT_NE(text.find("CST3"), std::string::npos) << name;
    // the last two columns: the tracer, between the lowest and highest inflow
    // concentrations and changing with them, and the decaying constituent,
    // which the same water brings in and which is always less than the tracer
    std::istringstream in(text.substr(text.find("CST2")));
    std::string line;
    std::getline(in, line);
    std::vector<std::string> seen, seen_decaying;
    while (std::getline(in, line)) {
      const std::string tracer = line.substr(line.size() - 20, 10), decaying = line.substr(line.size() - 10);
      const double v = std::strtod(tracer.c_str(), nullptr), d = std::strtod(decaying.c_str(), nullptr);
      ASSERT_TRUE(v >= 0.2 && v <= 1.5) << name << ": " << line;
      ASSERT_TRUE(d > 0.0 && d < v) << name << ": " << line;
      if (std::find(seen.begin(), seen.end(), tracer) == seen.end()) seen.push_back(tracer);
      if (std::find(seen_decaying.begin(), seen_decaying.end(), decaying) == seen_decaying.end())
        seen_decaying.push_back(decaying);
    }
    EXPECT_GE(seen.size(), 8u) << name;
    EXPECT_GE(seen_decaying.size(), 8u) << name;
    EXPECT_EQ(continued.files[name], text) << name;
  }
  std::string differing;
  for (const auto& [name, bytes] : whole.state)
    if (continued.state[name] != bytes) differing += name + " ";
  EXPECT_EQ(differing, "");
  ASSERT_TRUE(whole.state.count("CONSTITUENT_CONCENTRATION_NEW"));
}

}  // namespace
}  // namespace tv
