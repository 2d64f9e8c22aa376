// Whole runs with heat exchange on: a closed basin of one segment and one
// layer, 2 m deep, starts at 10 deg C under a constant clear night (no short
// wave, air 10 deg C, dew point 5 deg C, 2 m/s of wind at 2 m), evaporation
// and bed exchange off. By the term-by-term balance it settles where its
// budget vanishes; by the equilibrium method it relaxes to the equilibrium
// temperature by CSHE / H every step; by either, the heat it holds equals its
// initial heat and the surface exchange booked, in every step.
#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "common/model_arrays.h"
#include "common/named_views.h"
#include "common/run_state.h"
#include "support/hydro_cases.h"
#include "support/hydro_run.h"

namespace tv {
namespace {

using namespace tv::testing;

constexpr double DEPTH = 2.0;

HydroCase night_basin(bool term) {
  CaseShape s;
  s.segments_per_branch = 1;
  s.layers = 4;
  HydroCase c(s);
  ControlFile& f = c.control;
  f.line(11, 1, data_line("BRANCH G", {"2", "2", "0", "0", "0", "0", "1", "0.0"}));
  f.set(12, 1, 3, "100.0");
  f.set(13, 1, 1, "10.0");
  f.set(17, 1, 1, term ? "    TERM" : "      ET");
  f.set(17, 1, 2, "      ON");  // short wave from the meteorology file
  f.set(17, 1, 5, "     OFF").set(17, 1, 9, "2.0");
  f.set(20, 1, 3, "0.0");  // no heat through the bed
  f.set(21, 1, 1, "  MIXLEN");
  c.lengths.assign(3, 1000.0);
  c.orientation.assign(3, 0.0);
  c.friction.assign(3, 0.03);
  // Layer 3 holds the 2 m of water, its surface at the layer's top, under
  // 1 m of headroom in layer 2.
  c.layer_heights = {1.0, 1.0, DEPTH, 1.0};
  c.surface.assign(3, 100.0 + DEPTH);
  c.widths = {{0.0, 0.0, 0.0, 0.0}, {0.0, 100.0, 100.0, 0.0}, {0.0, 0.0, 0.0, 0.0}};
  c.limits(false, false);
  return c;
}

void write_night(const HydroCase& c) {
  c.write();
  std::string met = hydro_detail::series_header("Meteorology");
  for (const char* day : {"0.0", "99999.0"})
    met += f8(day) + fit8(10.0) + fit8(5.0) + fit8(2.0) + fit8(0.0) + fit8(0.0) + fit8(0.0) + "\n";
  write_file("met1.npt", met);
}

struct NightRun {
  std::string status;
  int steps = 0;
  double worst_content = 0.0;  // |ESBR - ETBR| / ETBR
  double worst_relaxation = 0.0;
  double et = 0.0, cshe = 0.0, at_day_70 = 0.0, last = 0.0;
};

NightRun run_night() {
  NightRun r;
  r.status = run_case_in_process([&](RunOperations& ops) {
    ops.show_run_end = [](Dialog*, const Text<72>&, int) {};
    auto inner = ops.temperature_step;
    ops.temperature_step = [&r, inner] {
      const int kt = WATERBODY_SURFACE_LAYER(1);
      const double t2 = T2(kt, 2);
      inner();
      r.last = T1(kt, 2);
      r.et = ET(2);
      r.cshe = CSHE(2);
      // The equilibrium method's step: T1 - ET = (T2 - ET)(1 - DLT CSHE / H).
      const double expected = r.et + (t2 - r.et) * (1.0 - DLT * r.cshe / DEPTH);
      r.worst_relaxation = std::max(r.worst_relaxation, std::fabs(r.last - expected));
      if (JDAY * 86400.0 + DLT <= 70.0 * 86400.0 + 1e-6) r.at_day_70 = r.last;
    };
    call_after(ops.check_balances, [&r] {
      ++r.steps;
      r.worst_content = std::max(r.worst_content, std::fabs(ESBR(1) - ETBR(1)) / std::fabs(ETBR(1)));
    });
  });
  return r;
}

TEST(CaseNightBasin, TermByTermBalanceSettlesWhereItsBudgetVanishes) {
  ScratchDir dir;
  HydroCase c = night_basin(true);
  c.days(60.0, 120.0).steps(3600.0);
  write_night(c);
  const NightRun r = run_night();
  ASSERT_TRUE(normal_termination(r.status)) << r.status << read_file("tv.err");
  EXPECT_NEAR(r.last, 2.352, 0.01);
  EXPECT_LT(r.worst_content, 1e-10);
}

TEST(CaseNightBasin, EquilibriumMethodRelaxesByItsExchangeCoefficient) {
  ScratchDir dir;
  HydroCase c = night_basin(false);
  c.days(60.0, 74.0).steps(300.0);
  write_night(c);
  const NightRun r = run_night();
  ASSERT_TRUE(normal_termination(r.status)) << r.status << read_file("tv.err");
  ASSERT_EQ(r.steps, 14 * 288);
  EXPECT_NEAR(r.et, 4.0737, 5e-5);
  EXPECT_NEAR(r.cshe / 3.27386e-6, 1.0, 5e-6);
  EXPECT_LT(r.worst_relaxation, 1e-12);
  // e-folding time H / CSHE = 7.07 days: 5.514 deg C after 10 days.
  EXPECT_NEAR(r.at_day_70, 5.514, 0.01);
  EXPECT_LT(r.worst_content, 1e-10);
}

}  // namespace
}  // namespace tv
