// Generic constituents decaying in a closed box of still water, run through
// the whole program: with nothing moving, each step changes a cell by DLT
// times the source that the last kinetics pass computed, so a first-order
// decay follows (1 - k DLT)^n in steps of 3600 s (and the pass's rate held
// over three steps when the kinetics run every third step), a zero-order
// decay takes the transported level below zero while the stored concentration
// stays at zero, a water age grows by one day a day, and a coliform's rate
// follows theta^(T - 20).
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <string>
#include <vector>

#include "common/model_arrays.h"
#include "common/named_views.h"
#include "common/run_state.h"
#include "resting_box.h"
#include "support/hydro_run.h"
#include "test_support.h"

namespace tv {
namespace {

using namespace tv::testing;

constexpr int GENERIC_1 = 2;  // the first generic constituent follows the dissolved solids

// What a state variable holds over the active cells after the latest step: the
// extremes of the transported level and of the stored concentration.
struct Levels {
  double new_low = 1e300, new_high = -1e300;
  double stored_low = 1e300, stored_high = -1e300;
  int steps = 0;
  double longest = 0.0, shortest = 1e300;  // DLT of the steps, s
};

void take(Levels& l, int jc) {
  l.new_low = l.stored_low = 1e300;
  l.new_high = l.stored_high = -1e300;
  for (int i = CUS(1); i <= BRANCH_DOWN_SEGMENT(1); ++i)
    for (int k = WATERBODY_SURFACE_LAYER(1); k <= KBOT(i); ++k) {
      l.new_low = std::min(l.new_low, CONSTITUENT_CONCENTRATION_NEW(k, i, jc));
      l.new_high = std::max(l.new_high, CONSTITUENT_CONCENTRATION_NEW(k, i, jc));
      l.stored_low = std::min(l.stored_low, CONSTITUENT_CONCENTRATION(k, i, jc));
      l.stored_high = std::max(l.stored_high, CONSTITUENT_CONCENTRATION(k, i, jc));
    }
}

// Run the box, watching state variable jc after every step; `each_step` may
// look at the levels after each step.
template <class F>
Levels run_box(const HydroCase& c, int jc, F each_step) {
  c.write();
  Levels l;
  const std::string status = run_case_in_process([&](RunOperations& ops) {
    auto inner = ops.end_of_step_update;
    ops.end_of_step_update = [&, inner] {
      const double dlt = DLT;
      inner();
      ++l.steps;
      l.longest = std::max(l.longest, dlt);
      l.shortest = std::min(l.shortest, dlt);
      take(l, jc);
      each_step(l);
    };
  });
  EXPECT_TRUE(normal_termination(status)) << status << read_file("tv.err");
  EXPECT_FALSE(exists("tv.err")) << read_file("tv.err");
  return l;
}
Levels run_box(const HydroCase& c, int jc) {
  return run_box(c, jc, [](const Levels&) {});
}

std::string fixed6(double v) {
  char b[32];
  std::snprintf(b, sizeof b, "%.6f", v);
  return b;
}

// 1 g/m^3 decaying at 0.1 per day without a temperature factor, for 240
// steps of 3600 s (k DLT = 1/240): with the kinetics in every step the step
// law (1 - 1/240)^240, with a pass every third step (1 - 3/240)^80; the
// continuous law would give exp(-1) = 0.367879.
TEST(CaseGenericDecay, FirstOrderDecayFollowsTheStepLawAtEachKineticsInterval) {
  struct Case {
    int interval;
    double expected;
    const char* printed;
  } const cases[] = {
      {1, std::pow(1.0 - 1.0 / 240.0, 240), "0.367112"},
      {3, std::pow(1.0 - 3.0 / 240.0, 80), "0.365568"},
  };
  for (const Case& k : cases) {
    SCOPED_TRACE(k.interval);
    ScratchDir dir;
    HydroCase c = resting_box({.generic = 1});
    c.control.set(94, 1, 3, std::to_string(k.interval));
    switch_on(c.control, GENERIC_1, 1.0);
    generic_kinetics(c.control, 1, 0.0, 0.0, 0.1, 0.0);
    const Levels l = run_box(c, GENERIC_1);
    EXPECT_EQ(l.steps, 240);
    EXPECT_EQ(l.shortest, BOX_STEP);
    EXPECT_EQ(l.longest, BOX_STEP);
    EXPECT_NEAR(l.new_low, k.expected, 1e-12 * k.expected);
    EXPECT_NEAR(l.new_high, k.expected, 1e-12 * k.expected);
    EXPECT_EQ(l.stored_low, l.new_low);
    EXPECT_EQ(fixed6(l.new_low), k.printed);
  }
}

// 1 g/m^3 losing 0.5 g/m^3 a day: the stored concentration reaches 0 at day
// 2 and stays there, while the transported level, which the next step starts
// from, keeps falling: -0.5 at day 3.
TEST(CaseGenericDecay, ZeroOrderDecayTakesTheLevelBelowZeroAndTheStoredValueStaysZero) {
  ScratchDir dir;
  HydroCase c = resting_box({.generic = 1});
  c.days(60.0, 63.0);
  switch_on(c.control, GENERIC_1, 1.0);
  generic_kinetics(c.control, 1, 0.0, 0.5, 0.0, 0.0);
  double stored_after_day_2 = 0.0;
  const Levels l = run_box(c, GENERIC_1, [&](const Levels& s) {
    if (s.steps >= 48) stored_after_day_2 = std::max(stored_after_day_2, s.stored_high);
    // One step before day 2 the value is still above zero.
    if (s.steps == 47) {
      EXPECT_NEAR(s.stored_low, 0.5 / 24.0, 1e-12);
    }
  });
  EXPECT_EQ(l.steps, 72);
  EXPECT_NEAR(l.new_low, -0.5, 1e-12);
  EXPECT_NEAR(l.new_high, -0.5, 1e-12);
  EXPECT_EQ(stored_after_day_2, 0.0);
  EXPECT_EQ(l.stored_low, 0.0);
}

// graph.npt of the case with state variable jc printed with six decimals.
void print_with_six_decimals(const HydroCase& c, int jc) {
  std::string g = graph_text(c.shape().constituents());
  const std::string name = "State variable " + std::to_string(jc) + ", g/m^3";
  const std::size_t at = g.find("(F10.3)", g.find(name));
  g.replace(at, 7, "(F10.6)");
  write_file("graph.npt", g);
}

// A water age: a zero-order decay of -1 per day adds a day a day to water
// that starts at age 0, and the time series prints ten days on day 70.
TEST(CaseGenericDecay, WaterAgeReadsTenDaysAfterTenDays) {
  ScratchDir dir;
  HydroCase c = resting_box({.generic = 1});
  switch_on(c.control, GENERIC_1, 0.0);
  generic_kinetics(c.control, 1, 0.0, -1.0, 0.0, 0.0);
  c.control.set(99, GENERIC_1, 1, "      ON");
  time_series(c.control, 2, 0.5, 1.0);
  c.write();
  print_with_six_decimals(c, GENERIC_1);
  const std::string status = run_case_in_process();
  ASSERT_TRUE(normal_termination(status)) << status << read_file("tv.err");
  const std::string t = read_file("tsr_1_seg2.opt");
  ASSERT_NE(t.find("CST2"), std::string::npos) << t;
  // Every record prints the age of the water in its last column: 1/24 day
  // after the first step, then n days on day 60 + n.
  int records = 0;
  std::size_t from = t.find('\n', t.find("CST2")) + 1;
  while (from < t.size()) {
    const std::size_t end = t.find('\n', from);
    const std::string line = t.substr(from, end - from);
    const double day = records == 0 ? 1.0 / 24.0 : records;
    char age[16];
    std::snprintf(age, sizeof age, "%10.6f", day);
    EXPECT_EQ(line.substr(line.size() - 10), age) << line;
    ++records;
    from = end + 1;
  }
  EXPECT_EQ(records, 11);  // the first step, then days 61 to 70
  EXPECT_EQ(t.substr(t.rfind('\n', t.size() - 2) + 1, 10), "    70.000");
  EXPECT_EQ(t.substr(t.size() - 11), " 10.000000\n");
}

// A coliform at 1.4 per day at 20 deg C with theta 1.04 in water kept at 10,
// 20 and 25 deg C: after one day of hourly steps C/C0 is (1 - k DLT)^24 with
// k = 1.4 x 1.04^(T - 20) per day (0.945790, 1.4 and 1.703314).
TEST(CaseGenericDecay, ColiformDecayFollowsTheWaterTemperature) {
  struct Case {
    double temperature, rate, ratio;
  } const cases[] = {{10.0, 0.945790, 0.381010}, {20.0, 1.4, 0.236338}, {25.0, 1.703314, 0.170883}};
  for (const Case& k : cases) {
    SCOPED_TRACE(k.temperature);
    ScratchDir dir;
    HydroCase c = resting_box({.generic = 1});
    c.days(60.0, 61.0);
    c.control.set(13, 1, 1, fit8(k.temperature));
    switch_on(c.control, GENERIC_1, 1.0e6);
    generic_kinetics(c.control, 1, 1.04, 0.0, 1.4, 0.0);
    double rate = 0.0;
    const Levels l = run_box(c, GENERIC_1, [&](const Levels& s) {
      if (s.steps == 1) rate = -GENERIC_CONSTITUENTS_SOURCE_SINK(3, 2, 1) / 1.0e6 * 86400.0;
    });
    const double r = 1.4 * std::pow(1.04, k.temperature - 20.0);
    const double expected = std::pow(1.0 - r / 24.0, 24);
    EXPECT_EQ(l.steps, 24);
    EXPECT_NEAR(rate, r, 1e-12 * r);
    EXPECT_EQ(fixed6(rate), fixed6(k.rate));
    EXPECT_NEAR(l.new_low / 1.0e6, expected, 1e-12 * expected);
    EXPECT_NEAR(l.new_high / 1.0e6, expected, 1e-12 * expected);
    EXPECT_EQ(fixed6(l.new_low / 1.0e6), fixed6(k.ratio));
  }
}

}  // namespace
}  // namespace tv
