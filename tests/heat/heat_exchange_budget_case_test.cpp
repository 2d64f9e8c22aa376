// Whole runs with heat exchange on, two weeks of changing weather over a
// flow-through branch: five segments of 1 km whose cross-section narrows
// with depth (40, 40, 30 and 20 m in layers of 1 m, the surface 0.5 m into
// layer 2), 5 m^3/s in at its upstream end and 5 m^3/s out through an outlet
// at mid-depth of its last segment, evaporation on. The meteorology file
// holds an hourly record of a daily cycle of air temperature, dew point and
// wind over slower swings of weather and cloud; the short wave comes from the
// clear-sky formula. By either surface method the heat the branch holds
// (ESBR) moves in every step by exactly what its budgets (ETBR) booked:
// short wave that reaches the bed and is not returned leaves the water
// without entering any budget, and so does the ice that the winter rule
// takes away, since neither changes the water's heat. In the winter runs ice
// forms in a cold spell and melts in the thaw, and while a segment lies
// under ice it neither evaporates nor feels the wind, gets no open-water
// exchange and no short wave below its surface cell, and still exchanges
// heat with its bed.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <numbers>
#include <string>
#include <vector>

#include "common/initial_state.h"
#include "common/model_arrays.h"
#include "common/named_views.h"
#include "common/run_state.h"
#include "support/hydro_cases.h"
#include "support/hydro_run.h"

namespace tv {
namespace {

using namespace tv::testing;

constexpr int SEGMENTS = 5;
constexpr int FIRST = 2, LAST = FIRST + SEGMENTS - 1;
constexpr double FLOW = 5.0;
constexpr double DAYS = 14.0;
constexpr double DLT_MAX = 600.0;  // s
constexpr double TWO_PI = 2.0 * std::numbers::pi;

enum class Ice { none, detailed, simple };

struct Variant {
  const char* name;
  bool term;                 // term-by-term balance, else the equilibrium method
  double bottom_return;      // share of the short wave at the bed kept as heat
  double sediment_exchange;  // W/m^2/deg C
  Ice ice;
};

bool winter(const Variant& v) { return v.ice != Ice::none; }

// The summer runs start on day 180, the winter runs on day 320 (winter
// season): six days of hard frost, a day of change, then a week of thaw.
double start_day(const Variant& v) { return winter(v) ? 320.0 : 180.0; }

// Air temperature, dew point, wind (m/s at 2 m), its direction (rad) and
// cloud (0-10) at Julian day d.
struct Weather {
  double air, dew, wind, direction, cloud;
};

Weather weather(const Variant& v, double d) {
  // 1 at 15:00, -1 at 03:00.
  const double daily = std::sin(TWO_PI * (d - std::floor(d) - 0.375));
  Weather w{};
  if (winter(v)) {
    const double thaw = std::clamp(d - 326.0, 0.0, 1.0);
    w.air = (1.0 - thaw) * (-14.0 + 4.0 * daily) + thaw * (8.0 + 4.0 * daily);
    w.cloud = 3.0 + 2.0 * std::sin(TWO_PI * d / 3.7);
  } else {
    w.air = 21.0 + 6.0 * daily + 3.0 * std::sin(TWO_PI * d / 5.3);
    w.cloud = 5.0 + 4.0 * std::sin(TWO_PI * d / 3.7);
  }
  // The air is driest in the afternoon.
  w.dew = w.air - 4.0 - 1.5 * (1.0 + daily);
  w.wind = std::max(0.3, 3.0 + 2.0 * std::sin(TWO_PI * (d - std::floor(d) - 0.4)) + std::sin(TWO_PI * d / 3.3));
  w.direction = 1.2 + 0.8 * std::sin(TWO_PI * d / 2.7);
  return w;
}

HydroCase flow_through(const Variant& v) {
  CaseShape s;
  s.segments_per_branch = SEGMENTS;
  s.layers = 6;
  s.structmax = 1;
  HydroCase c(s);
  ControlFile& f = c.control;
  f.line(11, 1, data_line("BRANCH G", {std::to_string(FIRST), std::to_string(LAST), "0", "0", "0", "0", "1", "0.0"}));
  f.set(12, 1, 3, "100.0");
  f.set(13, 1, 1, winter(v) ? "1.5" : "15.0");
  f.set(14, 1, 5, "      ON");  // evaporation
  f.set(17, 1, 1, v.term ? "    TERM" : "      ET");
  f.set(17, 1, 5, "     OFF").set(17, 1, 9, "2.0");
  if (winter(v)) f.set(18, 1, 1, "      ON").set(18, 1, 2, v.ice == Ice::detailed ? "  DETAIL" : "  SIMPLE");
  f.set(20, 1, 3, fit8(v.sediment_exchange)).set(20, 1, 4, winter(v) ? "4.0" : "12.0");
  f.set(20, 1, 6, fit8(v.bottom_return));
  f.set(21, 1, 1, "  MIXLEN");
  // The outlet: a point sink at 101.5 m drawing from layers 2-5.
  f.set(22, 1, 1, "1");
  f.set(23, 1, 1, "     OFF").set(24, 1, 1, "2").set(25, 1, 1, "5").set(26, 1, 1, "   POINT");
  f.set(27, 1, 1, "101.5").set(28, 1, 1, "0.0");
  const std::size_t n = SEGMENTS + 2;
  c.lengths.assign(n, 1000.0);
  c.orientation.assign(n, 0.4);
  c.friction.assign(n, 0.03);
  c.layer_heights.assign(6, 1.0);
  c.surface.assign(n, 103.5);
  c.widths.assign(n, std::vector<double>(6, 0.0));
  for (std::size_t j = 1; j + 1 < n; ++j) c.widths[j] = {0.0, 40.0, 40.0, 30.0, 20.0, 0.0};
  c.inflow = FLOW;
  c.inflow_temperature = winter(v) ? 0.5 : 15.0;
  c.limits(false, false);
  c.days(start_day(v), start_day(v) + DAYS).steps(DLT_MAX, 1.0, 1.0);
  return c;
}

void write_case(const Variant& v) {
  const HydroCase c = flow_through(v);
  c.write();
  write_file("qot_br1.npt", hydro_detail::steady_value("Outlet", FLOW));
  std::string met = hydro_detail::series_header("Meteorology");
  const double from = start_day(v) - 1.0;
  for (int h = 0; h <= 24 * static_cast<int>(DAYS + 2.0); ++h) {
    const double d = from + h / 24.0;
    const Weather w = weather(v, d);
    met += fit8(d) + fit8(w.air) + fit8(w.dew) + fit8(w.wind) + fit8(w.direction) + fit8(w.cloud) + "\n";
  }
  write_file("met1.npt", met);
  // The thaw brings warmer water down the river.
  if (winter(v))
    write_file("tin_br1.npt", hydro_detail::series_header("Inflow temperature") + f8("0.0") + fit8(0.5) + "\n" +
                                  f8("326.5") + fit8(8.0) + "\n" + f8("99999.0") + fit8(8.0) + "\n");
}

struct Result {
  std::string status;
  int steps = 0;
  double worst_content = 0.0;  // |ESBR - ETBR| / ETBR, every step
  double worst_step = 0.0;     // |change of ESBR - ETBR in the step| / ESBR
  double surface_low = 0.0, surface_high = 0.0;
  double sediment = 0.0;       // BRANCH_ENERGY_SEDIMENT at the end
  // Ice: the thickest seen, the thickest at the end, the steps that end with
  // some cover, whether the run ends open.
  double thickest = 0.0, thickest_at_end = 0.0;
  int covered_steps = 0;
  bool open_at_end = true;
  // Ice shuts off the surface: the checks made and the faults found.
  int flag_faults = 0;                       // ICE_COVERED != (ICETH > 0)
  int evaporation_checks = 0, evaporating_under_ice = 0;
  int wind_checks = 0, wind_under_ice = 0;
  int open_exchange_checks = 0, open_exchange_under_ice = 0;
  int column_checks = 0;
  double worst_column = 0.0;                 // cells below an ice-covered surface cell: |HEAT_SOURCE - bed term|
  int fully_covered_steps = 0;
  double surface_change_under_cover = 0.0;   // |change of BRANCH_ENERGY_SURFACE| in those steps
  double least_sediment_change_under_cover = 1e300;
};

// The heat that the bed gives cell (k, i) in this step, deg C m^3/s.
double bed_term(int k, int i) {
  const double width = k == KBOT(i) ? CELL_WIDTH(k, i) : CELL_WIDTH(k, i) - CELL_WIDTH(k + 1, i);
  return SEDIMENT_HEAT_EXCHANGE_COEFFICIENT(1) / WATER_RHO_CP * (SEDIMENT_TEMPERATURE(1) - T2(k, i)) * width *
         SEGMENT_LENGTH(i);
}

Result run(const Variant& v) {
  Result r;
  bool first = true;
  double last_gap = 0.0;
  std::vector<char> covered(static_cast<std::size_t>(LAST + 2), 0);
  auto under_ice = [&](int i) { return covered[static_cast<std::size_t>(i)] != 0; };
  std::vector<double> open_value(static_cast<std::size_t>(LAST + 2), 0.0);
  r.status = run_case_in_process([&](RunOperations& ops) {
    ops.show_run_end = [](Dialog*, const Text<72>&, int) {};
    // The step after a covered one: no evaporation, no wind.
    call_after(ops.assemble_sources_sinks, [&] {
      for (int i = FIRST; i <= LAST; ++i)
        if (under_ice(i)) {
          ++r.evaporation_checks;
          if (EV_SEGMENT(i) != 0.0) ++r.evaporating_under_ice;
        }
    });
    call_after(ops.waterbody_loop_1, [&] {
      for (int i = FIRST; i <= LAST; ++i)
        if (under_ice(i)) {
          ++r.wind_checks;
          if (WIND_SHEAR_ALONG_SEGMENT(i) != 0.0 || WIND_STRESS(i) != 0.0) ++r.wind_under_ice;
        }
    });
    auto inner = ops.temperature_step;
    ops.temperature_step = [&, inner] {
      const double surface = BRANCH_ENERGY_SURFACE(1), sediment = BRANCH_ENERGY_SEDIMENT(1);
      // What only the open-water exchange writes: SW_SURFACE by the
      // term-by-term balance, ET by the equilibrium method (but for simple
      // ice, which takes the ET of each step's weather under ice too).
      for (int i = FIRST; i <= LAST; ++i) open_value[static_cast<std::size_t>(i)] = v.term ? SW_SURFACE(i) : ET(i);
      inner();
      bool all = true;
      for (int i = FIRST; i <= LAST; ++i) {
        if (!under_ice(i)) {
          all = false;
          continue;
        }
        if (v.term || v.ice != Ice::simple) {
          ++r.open_exchange_checks;
          if ((v.term ? SW_SURFACE(i) : ET(i)) != open_value[static_cast<std::size_t>(i)]) ++r.open_exchange_under_ice;
        }
        // The first and last segments also take the inflow and the outlet.
        if (i == FIRST || i == LAST) continue;
        for (int k = KT + 1; k <= KBOT(i); ++k) {
          ++r.column_checks;
          const double bed = bed_term(k, i);
          r.worst_column = std::max(r.worst_column, std::fabs(HEAT_SOURCE(k, i) - bed) / std::max(1e-300, std::fabs(bed)));
        }
      }
      if (all) {
        ++r.fully_covered_steps;
        r.surface_change_under_cover = std::max(r.surface_change_under_cover, std::fabs(BRANCH_ENERGY_SURFACE(1) - surface));
        r.least_sediment_change_under_cover =
            std::min(r.least_sediment_change_under_cover, std::fabs(BRANCH_ENERGY_SEDIMENT(1) - sediment));
      }
      // What this step leaves for the next.
      bool any = false;
      r.thickest_at_end = 0.0;
      for (int i = FIRST; i <= LAST; ++i) {
        if (ICE_COVERED(i) != (ICETH(i) > 0.0)) ++r.flag_faults;
        covered[static_cast<std::size_t>(i)] = ICE_COVERED(i) ? 1 : 0;
        any = any || ICE_COVERED(i);
        r.thickest = std::max(r.thickest, ICETH(i));
        r.thickest_at_end = std::max(r.thickest_at_end, ICETH(i));
      }
      if (any) ++r.covered_steps;
      r.open_at_end = !any;
    };
    call_after(ops.check_balances, [&] {
      ++r.steps;
      r.worst_content = std::max(r.worst_content, std::fabs(ESBR(1) - ETBR(1)) / std::fabs(ETBR(1)));
      // The step's own closure: what the branch gained against what it booked.
      const double gap = ESBR(1) - ETBR(1);
      r.worst_step = std::max(r.worst_step, std::fabs(gap - last_gap) / std::fabs(ESBR(1)));
      last_gap = gap;
      const double e = BRANCH_ENERGY_SURFACE(1);
      if (first || e < r.surface_low) r.surface_low = e;
      if (first || e > r.surface_high) r.surface_high = e;
      first = false;
      r.sediment = BRANCH_ENERGY_SEDIMENT(1);
    });
  });
  return r;
}

// The two weeks of summer by each surface method: with the whole short wave
// kept at the bed and no bed exchange, then with half of it lost through the
// bed and the bed exchanging 7 W/m^2/deg C; and the winter runs.
const Variant SUMMER[] = {
    {"term-by-term", true, 1.0, 0.0, Ice::none},
    {"equilibrium", false, 1.0, 0.0, Ice::none},
    {"term-by-term, half the bed's short wave lost, bed exchange", true, 0.5, 7.0, Ice::none},
    {"equilibrium, half the bed's short wave lost, bed exchange", false, 0.5, 7.0, Ice::none},
};
const Variant WINTER[] = {
    {"detailed ice, term-by-term", true, 0.5, 7.0, Ice::detailed},
    {"detailed ice, equilibrium", false, 0.5, 7.0, Ice::detailed},
    {"simple ice, equilibrium", false, 0.5, 7.0, Ice::simple},
    {"simple ice, term-by-term", true, 0.5, 7.0, Ice::simple},
};

Result run_written(const Variant& v) {
  write_case(v);
  Result r = run(v);
  EXPECT_TRUE(normal_termination(r.status)) << r.status << read_file("tv.err");
  EXPECT_GE(r.steps, static_cast<int>(DAYS * 86400.0 / DLT_MAX));
  return r;
}

// In every step the heat the branch gained is the heat it booked, to 1e-10
// of its content. The residual is the round-off of the implicit vertical
// solve while a column mixes convectively (diffusivity 1000 m^2/s, so
// coefficients of 1e5 on the diagonal): about 1e-4 deg C m^3 a step in
// 8e6, 1e-9 in stable water.
TEST(CaseHeatExchangeBudget, BranchHeatClosesItsBudgetsInEveryStep) {
  for (const Variant* set : {SUMMER, WINTER})
    for (int n = 0; n < 4; ++n) {
      const Variant& v = set[n];
      SCOPED_TRACE(v.name);
      ScratchDir dir;
      const Result r = run_written(v);
      EXPECT_LT(r.worst_step, 1e-10);
    }
}

TEST(CaseHeatExchangeBudget, SurfaceAndBedExchangeWorkByEachSurfaceMethod) {
  for (const Variant& v : SUMMER) {
    SCOPED_TRACE(v.name);
    ScratchDir dir;
    const Result r = run_written(v);
    // Days of gain and nights of loss.
    EXPECT_GT(r.surface_high - r.surface_low, 1e5);
    if (v.sediment_exchange > 0.0) {
      EXPECT_NE(r.sediment, 0.0);
    } else {
      EXPECT_EQ(r.sediment, 0.0);
    }
  }
}

// A cold spell and a thaw by each ice method, each surface method with each:
// the ice comes, shuts the surface off while it lies, and goes, or for the
// simple ice, which follows the equilibrium temperature of each step's
// weather, thins through the thaw.
TEST(CaseHeatExchangeBudget, IceFormsShutsOffTheSurfaceAndMelts) {
  for (const Variant& v : WINTER) {
    SCOPED_TRACE(v.name);
    ScratchDir dir;
    const Result r = run_written(v);
    EXPECT_GT(r.covered_steps, 0);
    EXPECT_GT(r.thickest, 0.0);
    // The simple method melts through the insulating ice, slowly: a week
    // of thaw takes 0.23 m down to 0.13 m.
    if (v.ice == Ice::detailed) {
      EXPECT_TRUE(r.open_at_end);
    } else {
      EXPECT_LT(r.thickest_at_end, 0.75 * r.thickest);
    }
    EXPECT_EQ(r.flag_faults, 0);
    EXPECT_GT(r.evaporation_checks, 0);
    EXPECT_EQ(r.evaporating_under_ice, 0);
    EXPECT_GT(r.wind_checks, 0);
    EXPECT_EQ(r.wind_under_ice, 0);
    if (v.term || v.ice != Ice::simple) {
      EXPECT_GT(r.open_exchange_checks, 0);
    }
    EXPECT_EQ(r.open_exchange_under_ice, 0);
    EXPECT_GT(r.column_checks, 0);
    EXPECT_LT(r.worst_column, 1e-12);
    if (r.fully_covered_steps > 0) {
      EXPECT_EQ(r.surface_change_under_cover, 0.0);
      EXPECT_GT(r.least_sediment_change_under_cover, 0.0);
    }
  }
}

}  // namespace
}  // namespace tv
