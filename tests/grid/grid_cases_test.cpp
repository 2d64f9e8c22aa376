// Whole runs of the surface-layer changes: a prismatic reservoir filled by
// 3 m and drained by 3.3 m gains and loses its layers at the rises and falls
// that the thresholds give, every change keeping the water level, the column
// water and heat and the face flows; and a reservoir drained past its deepest
// layer stops losing layers there and ends through the negative-thickness stop.
#include <gtest/gtest.h>

#include <cmath>
#include <sstream>
#include <string>
#include <vector>

#include "common/model_arrays.h"
#include "common/named_views.h"
#include "common/option_flags.h"
#include "common/run_state.h"
#include "common/text_io.h"
#include "hydrodynamics/time_step_control.h"
#include "support/hydro_cases.h"
#include "support/hydro_run.h"
#include "test_support.h"

namespace tv {
namespace {

using namespace tv::testing;

// The prismatic reservoir: three segments of 1000 m, 96 m wide in layers
// 2-11 of 1 m over a floor at 0 m (surface area 288000 m^2), the surface at
// 6.5 m, 0.5 m above the top of layer 6. 10 m^3/s flow in on day 60 (3 m a
// day) and out from day 61 on, through a withdrawal at the last segment.
constexpr double SURFACE_AREA = 288000.0;
constexpr double FLOW = 10.0;
constexpr double RATE = FLOW / SURFACE_AREA;  // m/s
constexpr double START = 60.0, DRAIN = 61.0, END = 62.1;
constexpr double DLT_MAX = 200.0;

std::string series(const std::vector<std::pair<double, double>>& records) {
  std::string t = "Series written by the tests\n\n\n";
  for (const auto& [day, v] : records) t += fit8(day) + fit8(v) + "\n";
  return t;
}

HydroCase reservoir(bool trap) {
  HydroCase c = hydro_case(3, 12, 0.0, 0.0, 0, 0, 0, 1);
  ControlFile& f = c.control;
  for (std::size_t i = 0; i < c.surface.size(); ++i) {
    c.surface[i] = 6.5;
    if (i == 0 || i + 1 == c.surface.size()) continue;
    for (int k = 2; k <= 11; ++k) c.widths[i][static_cast<std::size_t>(k - 1)] = 96.0;
  }
  f.set(13, 1, 4, trap ? "    TRAP" : "    RECT");
  f.set(15, 1, 4, "     OFF");  // no surface heat exchange
  f.set(48, 1, 1, "3.0").set(50, 1, 1, "11");
  // Snapshot file on, its first block due after the run: it holds the records only.
  f.set(58, 1, 1, "      ON").set(58, 1, 2, "1").set(58, 1, 3, "1");
  f.lines(59, list_lines("SNP DATE", {"999.0"})).lines(60, list_lines("SNP FREQ", {"1.0"}));
  f.lines(61, list_lines("SNP SEG", {"2"}));
  c.days(START, END).steps(DLT_MAX);
  return c;
}

void write_reservoir(bool trap, double drain_flow = FLOW) {
  reservoir(trap).write();
  write_file("qin_br1.npt", series({{0.0, FLOW}, {DRAIN, 0.0}, {99999.0, 0.0}}));
  write_file("qwd.npt", series({{0.0, 0.0}, {DRAIN, drain_flow}, {99999.0, drain_flow}}));
}

// What a change must keep, taken right before and right after the call.
struct GridState {
  int kt = 0;
  std::vector<double> level, area, heat, flow;
  double balance = 0.0;  // ETBR - ESBR of the branch
  double content = 0.0;  // ESBR of the branch
};

GridState grid_state() {
  GridState s;
  s.kt = WATERBODY_SURFACE_LAYER(1);
  for (int i = 1; i <= 5; ++i) {
    s.level.push_back(LAYER_TOP_ELEVATION(s.kt, i) - Z(i) * SLOPE_COSINE(1));
    double a = 0.0, h = 0.0;
    for (int k = s.kt; k <= KBOT(i); ++k) {
      a += CELL_AREA_NEW(k, i);
      h += T1(k, i) * CELL_AREA_NEW(k, i);
    }
    s.area.push_back(a);
    s.heat.push_back(h);
  }
  for (int i = CUS(1) - 1; i <= BRANCH_DOWN_SEGMENT(1); ++i) {
    double q = 0.0;
    for (int k = 1; k <= NLAYERS; ++k) q += U(k, i) * BHR(k, i);
    s.flow.push_back(q);
  }
  const int b = 1;
  const double etbr = BRANCH_ENERGY_INITIAL(b) + BRANCH_ENERGY_EVAPORATION(b) + BRANCH_ENERGY_PRECIPITATION(b) +
                      BRANCH_ENERGY_TRIBUTARY(b) + BRANCH_ENERGY_DISTRIBUTED_TRIBUTARY(b) +
                      BRANCH_ENERGY_WITHDRAWAL(b) + BRANCH_ENERGY_UPSTREAM_HEAD(b) + BRANCH_ENERGY_DOWNSTREAM_HEAD(b) +
                      BRANCH_ENERGY_INFLOW(b) + BRANCH_ENERGY_OUTFLOW(b) + BRANCH_ENERGY_SURFACE(b) +
                      BRANCH_ENERGY_SEDIMENT(b) + BRANCH_ENERGY_ICE(b);
  double esbr = 0.0;
  for (int i = CUS(1); i <= BRANCH_DOWN_SEGMENT(1); ++i)
    for (int k = s.kt; k <= KBOT(i); ++k) esbr += T1(k, i) * SEGMENT_LENGTH(i) * CELL_AREA_NEW(k, i);
  s.balance = etbr - esbr;
  s.content = esbr;
  return s;
}

double relative(double a, double b) { return std::fabs(a - b) / std::max(1.0, std::fabs(b)); }

struct Change {
  double jday, dlt;
  int nit, izmin, kt_before, kt_after;
};

struct CycleResult {
  std::string status;
  std::vector<Change> changes;
  double worst_level = 0.0, worst_column = 0.0, worst_flow = 0.0, worst_balance = 0.0, worst_uniform = 0.0;
  bool restored_row_still = false, restore_seen = false;
  int kt_at_day_62 = 0;
  double z_at_day_62 = 0.0;
};

CycleResult run_cycle() {
  CycleResult r;
  bool removal_to_restore = false;
  r.status = run_case_in_process([&](RunOperations& ops) {
    auto adjust = ops.adjust_active_grid;
    ops.adjust_active_grid = [&r, &removal_to_restore, adjust] {
      const GridState before = grid_state();
      const double jday = JDAY;
      adjust();
      const GridState after = grid_state();
      for (int i = 0; i < 5; ++i) {
        r.worst_level = std::max(r.worst_level, std::fabs(after.level[static_cast<std::size_t>(i)] -
                                                          before.level[static_cast<std::size_t>(i)]));
        r.worst_column =
            std::max({r.worst_column,
                      relative(after.area[static_cast<std::size_t>(i)], before.area[static_cast<std::size_t>(i)]),
                      relative(after.heat[static_cast<std::size_t>(i)], before.heat[static_cast<std::size_t>(i)])});
      }
      for (std::size_t n = 0; n < after.flow.size(); ++n)
        r.worst_flow = std::max(r.worst_flow, relative(after.flow[n], before.flow[n]));
      // Against the heat content: once the temperature step books every
      // exchange, the balance itself is round-off of the content.
      r.worst_balance = std::max(r.worst_balance, std::fabs(after.balance - before.balance) / before.content);
      if (after.kt != before.kt) {
        r.changes.push_back({jday, DLT, NIT, IZMIN(1), before.kt, after.kt});
        if (after.kt > before.kt && !r.restore_seen) removal_to_restore = true;
      }
      for (int i = CUS(1); i <= BRANCH_DOWN_SEGMENT(1); ++i)
        for (int k = after.kt; k <= KBOT(i); ++k)
          r.worst_uniform = std::max(r.worst_uniform, std::fabs(T1(k, i) - 10.0));
      if (jday < 62.0 && jday + DLT / 86400.0 >= 62.0) {
        r.kt_at_day_62 = after.kt;
        r.z_at_day_62 = Z(BRANCH_DOWN_SEGMENT(1));
      }
    };
    // The first attempt after the first removal is redone once, through the
    // restore of a rejected step.
    auto decide = ops.waterbody_loop_3;
    ops.waterbody_loop_3 = [&r, &removal_to_restore, decide] {
      StepDecision d = decide();
      if (!removal_to_restore || d == StepDecision::fatal) return d;
      if (d == StepDecision::accepted) RESTORE_SAVED_STATE();
      removal_to_restore = false;
      r.restore_seen = true;
      const int above = WATERBODY_SURFACE_LAYER(1) - 1;
      r.restored_row_still = true;
      for (int i = CUS(1) - 1; i <= BRANCH_DOWN_SEGMENT(1) + 1; ++i)
        if (U(above, i) != 0.0 || SU(above, i) != 0.0 || VERTICAL_EDDY_VISCOSITY(above, i) != 0.0 ||
            SAVED_VERTICAL_EDDY_VISCOSITY(above, i) != 0.0)
          r.restored_row_still = false;
      return StepDecision::rejected;
    };
  });
  return r;
}

std::vector<std::string> record_lines(const std::string& text) {
  std::vector<std::string> out;
  std::istringstream in(text);
  std::string previous = "x";
  for (std::string l; std::getline(in, l); previous = l)
    if (l.find("*************") != std::string::npos) {
      EXPECT_EQ(previous, "") << "a record follows an empty line";
      out.push_back(l);
    }
  return out;
}

TEST(CaseSurfaceLayers, PrismaticReservoirFilledAndDrainedFollowsItsLevel) {
  for (bool trap : {false, true}) {
    SCOPED_TRACE(trap ? "trapezoidal" : "rectangular");
    ScratchDir dir;
    write_reservoir(trap);
    const CycleResult r = run_cycle();
    EXPECT_TRUE(normal_termination(r.status)) << r.status;

    // Rises of 0.35, 1.35, 2.35 m add layers 5, 4, 3; falls of 1.1, 2.1 and
    // 3.1 m remove layers 3, 4 and 5; each in the first step past its time.
    struct Expected {
      double day;
      int kt_before, kt_after;
    };
    const Expected expected[] = {{START + 0.35 / RATE / 86400.0, 6, 5}, {START + 1.35 / RATE / 86400.0, 5, 4},
                                 {START + 2.35 / RATE / 86400.0, 4, 3}, {DRAIN + 1.1 / RATE / 86400.0, 3, 4},
                                 {DRAIN + 2.1 / RATE / 86400.0, 4, 5},  {DRAIN + 3.1 / RATE / 86400.0, 5, 6}};
    ASSERT_EQ(r.changes.size(), 6u);
    std::string records;
    for (std::size_t n = 0; n < 6; ++n) {
      SCOPED_TRACE(n);
      const Change& c = r.changes[n];
      EXPECT_EQ(c.kt_before, expected[n].kt_before);
      EXPECT_EQ(c.kt_after, expected[n].kt_after);
      // The step that made the change ends past the change's time and starts
      // before it (within the tilt of a surface moved by 10 m^3/s).
      const double start = c.jday * 86400.0, end = start + c.dlt, at = expected[n].day * 86400.0;
      EXPECT_LE(start, at + 60.0);
      EXPECT_GE(end, at - 60.0);
      const std::string day = edit_F(c.jday, 0, 3), nit = std::to_string(c.nit), iz = std::to_string(c.izmin);
      records += c.kt_after < c.kt_before
                     ? " *************    Add layer " + std::to_string(c.kt_after) + " at Julian day = " + day +
                           "   NIT = " + nit + "  IZMIN =" + iz + "*************\n"
                     : " ************* Subtract layer " + std::to_string(c.kt_before) + " at Julian day = " + day +
                           " NIT = " + nit + "  IZMIN =" + iz + " *************\n";
    }
    std::string found;
    for (const std::string& l : record_lines(read_file("snp1.npt"))) found += l + "\n";
    EXPECT_EQ(found, records);

    // Back at the starting level the surface layer is one above the start's.
    EXPECT_EQ(r.kt_at_day_62, 5);
    EXPECT_NEAR(r.z_at_day_62, 0.5, 0.02);

    EXPECT_LT(r.worst_level, 1e-9);
    EXPECT_LT(r.worst_column, 1e-12);
    EXPECT_LT(r.worst_flow, 1e-12);
    EXPECT_LT(r.worst_balance, 1e-12);
    EXPECT_LT(r.worst_uniform, 1e-9);
    EXPECT_TRUE(r.restore_seen);
    EXPECT_TRUE(r.restored_row_still) << "the restore put a velocity or viscosity above the new surface";
    const std::string wrn = exists("tv.wrn") ? read_file("tv.wrn") : std::string();
    EXPECT_EQ(wrn.find("spatial change"), std::string::npos) << wrn;
  }
}

TEST(CaseSurfaceLayers, WaterBelowTheGridEndsThroughTheNegativeThicknessStop) {
  ScratchDir dir;
  // One segment, bottom layer 6 (layers 2-6 of 100 m over a floor at 0 in 8
  // layers), the surface at 3.5 m in layer 5, drained by 10 m^3/s (0.1 mm/s).
  HydroCase c = hydro_case(1, 8, 0.0, 0.0, 0, 0, 0, 1);
  for (std::size_t i = 0; i < c.surface.size(); ++i) {
    c.surface[i] = 3.5;
    if (i == 0 || i + 1 == c.surface.size()) continue;
    for (int k = 2; k <= 6; ++k) c.widths[i][static_cast<std::size_t>(k - 1)] = 100.0;
  }
  c.control.set(48, 1, 1, "1.0").set(50, 1, 1, "6");
  c.control.set(58, 1, 1, "      ON").set(58, 1, 2, "1").set(58, 1, 3, "1");
  c.control.lines(59, list_lines("SNP DATE", {"999.0"})).lines(60, list_lines("SNP FREQ", {"1.0"}));
  c.control.lines(61, list_lines("SNP SEG", {"2"}));
  c.days(START, START + 1.0).steps(300.0, 10.0);
  c.write();
  write_file("qwd.npt", series({{0.0, FLOW}, {99999.0, FLOW}}));

  int deepest_surface = 0;
  const std::string status = run_case_in_process([&](RunOperations& ops) {
    call_after(ops.adjust_active_grid,
               [&] { deepest_surface = std::max(deepest_surface, WATERBODY_SURFACE_LAYER(1)); });
  });
  EXPECT_EQ(status, "Runtime error - see tv.err");
  EXPECT_EQ(deepest_surface, 6);
  const std::vector<std::string> records = record_lines(read_file("snp1.npt"));
  ASSERT_EQ(records.size(), 1u);
  EXPECT_EQ(records[0].find(" ************* Subtract layer 5 at Julian day = "), 0u) << records[0];
  const std::string err = exists("tv.err") ? read_file("tv.err") : std::string();
  EXPECT_EQ(err.rfind("Unstable water surface elevation on day ", 0), 0u) << err;
  EXPECT_NE(err.find("negative surface layer thickness using minimum timestep at iteration "), std::string::npos);
  EXPECT_TRUE(exists("TVErrordump.opt"));

  // The program itself ends with a non-zero exit status.
  std::filesystem::remove("tv.err");
  const ProgramResult p = run_program(TV_PROGRAM);
  EXPECT_NE(p.exit_status, 0);
  EXPECT_TRUE(exists("tv.err"));
}

}  // namespace
}  // namespace tv
