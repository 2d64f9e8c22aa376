// A closed lake run through the whole constituent step: the temperature
// multipliers, the cell pass and the algal pass of the kinetic rates, the
// kinetic operation of every state variable as the step dispatches it, the
// flux sums and the transport of a still basin (no flow, no mixing). One
// algal group blooms for ten days of light and dies back in ten of darkness
// while organic matter and one CBOD group decay and ammonium nitrifies: the
// lake keeps every gram of its phosphorus and nitrogen, its oxygen follows the
// stoichiometry of those processes, the listed CBOD decay slot books exactly
// the CBOD lost, and 1 and 4 threads give the same bits.
// A one-layer open basin returns to saturation at the rate of its
// reaeration law through the same step.
#include <gtest/gtest.h>
#include <omp.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <string>
#include <vector>

#include "constituent_fixture.h"
#include "kinetics/constituent_step.h"
#include "numerics/do_saturation.h"

namespace tv {
namespace {

using namespace tv::testing;

constexpr double DAY = 86400.0;

// The geometry the kinetics read beyond what the basin sets.
void kinetic_geometry() {
  for (int i = 1; i <= NSEGMENTS; ++i) {
    KTI(i) = 2;
    SHADE(i) = 1.0;
    PRESSURE_RATIO(i) = 1.0;
    for (int k = 1; k <= NLAYERS; ++k) {
      CELL_WIDTH(k, i) = k <= KBOT(i) ? 10.0 : 0.0;
      FULL_CELL_AREA(k, i) = CELL_AREA(k, i);
    }
  }
}

// The state variables switched on, with the keyword the reader leaves.
void switch_on(const std::vector<int>& list) {
  for (int v = 1; v <= NCONSTITUENTS; ++v) CONSTITUENT_ACTIVE_KEYWORD(v) = "     OFF";
  for (int v : list) CONSTITUENT_ACTIVE_KEYWORD(v) = "      ON";
  Basin::activate(list);
}

// Rates of waterbody 1 and the algal group, per second, with the curves of
// a temperate lake; settling, denitrification, sediments and SOD stay 0.
void lake_rates(int preference) {
  KINETIC_RATES_ON = true;
  DO_LIMIT = 0.1;
  NITRIFICATION_RATE(1) = 0.12 / DAY;
  LDOM_DECAY_RATE(1) = 0.1 / DAY;
  RDOM_DECAY_RATE(1) = 0.002 / DAY;
  LPOM_DECAY_RATE(1) = 0.08 / DAY;
  RPOM_DECAY_RATE(1) = 0.001 / DAY;
  LDOM_TO_RDOM_RATE(1) = LPOM_TO_RPOM_RATE(1) = 0.01 / DAY;
  NITRIFICATION_T1(1) = 5.0;
  NITRIFICATION_T2(1) = 25.0;
  NITRIFICATION_K1(1) = 0.1;
  NITRIFICATION_K2(1) = 0.99;
  OM_DECAY_T1(1) = 4.0;
  OM_DECAY_T2(1) = 25.0;
  OM_DECAY_K1(1) = 0.1;
  OM_DECAY_K2(1) = 0.99;
  CBOD_DECAY_CONSTANT(1) = 0.15 / DAY;
  CBOD_TEMPERATURE_COEFFICIENT(1) = 1.047;
  ORGANIC_MATTER_OXYGEN_RATIO(1) = 1.4;
  NITRIFICATION_OXYGEN_RATIO(1) = 4.57;
  CBOD_OXYGEN_RATIO(1) = 1.2;
  ALGAL_GROWTH_OXYGEN_RATIO(1) = ALGAL_RESPIRATION_OXYGEN_RATIO(1) = 1.4;
  ORGANIC_P_FRACTION(1) = 0.005;
  ORGANIC_N_FRACTION(1) = 0.08;
  WATER_EXTINCTION(1) = 0.35;
  ORGANIC_EXTINCTION(1) = 0.1;
  SURFACE_ABSORBED_FRACTION(1) = 0.45;
  SRON(1) = 250.0;
  CBOD_GROUP_ON(1) = true;
  ALGAL_GROUP_ON(1) = true;
  ALGAL_GROWTH_RATE(1) = 1.6 / DAY;
  ALGAL_RESPIRATION_RATE(1) = 0.04 / DAY;
  ALGAL_EXCRETION_RATE(1) = 0.04 / DAY;
  ALGAL_MORTALITY_RATE(1) = 0.1 / DAY;
  ALGAL_T1(1) = 5.0;
  ALGAL_T2(1) = 25.0;
  ALGAL_T3(1) = 35.0;
  ALGAL_T4(1) = 40.0;
  ALGAL_K1(1) = 0.1;
  ALGAL_K2(1) = ALGAL_K3(1) = 0.99;
  ALGAL_K4(1) = 0.1;
  ALGAL_EXTINCTION(1) = 0.1;
  ALGAL_P_HALF_SATURATION(1) = 0.003;
  // Preference 0: a group that takes no nitrogen (no half-saturation).
  ALGAL_N_HALF_SATURATION(1) = preference == 0 ? 0.0 : 0.014;
  ALGAL_LIGHT_SATURATION(1) = 75.0;
  ALGAL_P_FRACTION(1) = 0.005;
  ALGAL_N_FRACTION(1) = 0.08;
  ALGAL_POM_FRACTION(1) = 0.8;
  ALGAL_NH4_PREFERENCE_OPTION(1) = preference;
  ALGAL_AMMONIUM_PREFERENCE_HALF_SATURATION(1) = 0.05;
  // The limiting factors start at 1, as the initial state leaves them.
  ALGAL_PHOSPHORUS_LIMITATION.fill(1.0);
  ALGAL_NITROGEN_LIMITATION.fill(1.0);
  ALGAL_SILICA_LIMITATION.fill(1.0);
  // CBOD decay listed for the flux output.
  FLUX_OUTPUT_ON(1) = true;
  KINETIC_FLUX_COUNT(1) = 1;
  KINETIC_FLUX_LIST(1, 1) = 54;
}

// Each cell its own state: warmer and richer near the surface.
void lake_state() {
  auto f = [](int k, int i) { return 1.0 + 0.1 * (5 - k) + 0.05 * i; };
  auto set = [&](int v, double base, bool varied) {
    Basin::fill(v, [&](int k, int i) { return varied ? base * f(k, i) : base; });
  };
  set(PO4_INDEX, 0.02, true);
  set(NH4_INDEX, 0.1, true);
  Basin::fill(NO3_INDEX, [&](int k, int i) { return 0.8 / f(k, i); });
  set(ALGAE_FIRST_INDEX, 0.4, true);
  set(LDOM_INDEX, 1.0, true);
  set(RDOM_INDEX, 2.0, false);
  Basin::fill(LPOM_INDEX, [&](int k, int i) { return 0.5 / f(k, i); });
  set(RPOM_INDEX, 1.0, false);
  set(CBOD_INDEX(1), 3.0, true);
  set(CBOD_P_INDEX(1), 0.01, true);
  set(CBOD_N_INDEX(1), 0.05, true);
  set(DO_INDEX, 9.0, false);
  set(LDOM_P_INDEX, 0.004, true);
  set(RDOM_P_INDEX, 0.01, false);
  set(LPOM_P_INDEX, 0.003, false);
  set(RPOM_P_INDEX, 0.004, false);
  set(LDOM_N_INDEX, 0.07, true);
  set(RDOM_N_INDEX, 0.15, false);
  set(LPOM_N_INDEX, 0.05, false);
  set(RPOM_N_INDEX, 0.07, false);
  for (int i = 1; i <= NSEGMENTS; ++i)
    for (int k = 1; k <= NLAYERS; ++k) T1(k, i) = T2(k, i) = 23.0 - 1.5 * k;
}

struct Totals {
  double p = 0.0, n = 0.0, o = 0.0, cbod = 0.0;
};

// Phosphorus, nitrogen and the oxygen invariant over the active cells, g;
// a pool that is off carries the waterbody's fixed content.
Totals totals() {
  Totals t;
  auto c = [](int k, int i, int v) { return CONSTITUENT_CONCENTRATION_NEW(k, i, v); };
  auto pool = [&](int k, int i, int part, int om, double fixed) {
    return CONSTITUENT_ACTIVE_KEYWORD(part) == "      ON" ? c(k, i, part) : fixed * c(k, i, om);
  };
  const double r = 1.4, rc = 1.2, rn = 4.57;
  for (int i = CUS(1); i <= BRANCH_DOWN_SEGMENT(1); ++i)
    for (int k = 2; k <= KBOT(i); ++k) {
      const double v = CELL_AREA_NEW(k, i) * SEGMENT_LENGTH(i);
      const double a = c(k, i, ALGAE_FIRST_INDEX);
      const double fp = ORGANIC_P_FRACTION(1), fn = ORGANIC_N_FRACTION(1);
      t.p += v * (c(k, i, PO4_INDEX) + ALGAL_P_FRACTION(1) * a + pool(k, i, LDOM_P_INDEX, LDOM_INDEX, fp) +
                  pool(k, i, RDOM_P_INDEX, RDOM_INDEX, fp) + pool(k, i, LPOM_P_INDEX, LPOM_INDEX, fp) +
                  pool(k, i, RPOM_P_INDEX, RPOM_INDEX, fp) + c(k, i, CBOD_P_INDEX(1)));
      t.n += v * (c(k, i, NH4_INDEX) + c(k, i, NO3_INDEX) + ALGAL_N_FRACTION(1) * a +
                  pool(k, i, LDOM_N_INDEX, LDOM_INDEX, fn) + pool(k, i, RDOM_N_INDEX, RDOM_INDEX, fn) +
                  pool(k, i, LPOM_N_INDEX, LPOM_INDEX, fn) + pool(k, i, RPOM_N_INDEX, RPOM_INDEX, fn) +
                  c(k, i, CBOD_N_INDEX(1)));
      t.o += v * (c(k, i, DO_INDEX) -
                  r * (a + c(k, i, LDOM_INDEX) + c(k, i, RDOM_INDEX) + c(k, i, LPOM_INDEX) + c(k, i, RPOM_INDEX)) -
                  rc * c(k, i, CBOD_INDEX(1)) + rn * c(k, i, NO3_INDEX));
      t.cbod += v * c(k, i, CBOD_INDEX(1));
    }
  return t;
}

struct LakeRun {
  Totals start, end;
  double least = 1e300;        // the smallest concentration met
  double least_oxygen = 1e300;
  double algae_start = 0.0, algae_peak = 0.0, algae_end = 0.0;  // g over the lake
  double cbod_booked = 0.0;    // slot 54 summed over the cells, g
  std::vector<double> state;
};

struct LakeCase {
  int interval = 1;   // steps per kinetics pass
  int preference = 1; // ammonium preference option
  bool pools = true;  // the eight organic P and N pools simulated
  int threads = 1;
  int days = 20;      // half in light, half in darkness
};

// Hourly kinetics (steps of 3600 s / interval) for the days of the case:
// light for the first half, then darkness.
LakeRun closed_lake(const LakeCase& lc) {
  Basin basin({.active = {3}, .layers = 4, .generic = 0, .algal = 1, .cbod = 1});
  std::vector<int> list = {PO4_INDEX,  NH4_INDEX,  NO3_INDEX,         LDOM_INDEX,      RDOM_INDEX,
                           LPOM_INDEX, RPOM_INDEX, ALGAE_FIRST_INDEX, CBOD_INDEX(1),   CBOD_P_INDEX(1),
                           CBOD_N_INDEX(1), DO_INDEX};
  if (lc.pools)
    list.insert(list.end(), {LDOM_P_INDEX, RDOM_P_INDEX, LPOM_P_INDEX, RPOM_P_INDEX, LDOM_N_INDEX, RDOM_N_INDEX,
                             LPOM_N_INDEX, RPOM_N_INDEX});
  std::sort(list.begin(), list.end());
  switch_on(list);
  kinetic_geometry();
  lake_rates(lc.preference);
  lake_state();
  ICE_COVERED.fill(true);  // no exchange with the air
  KINETICS_INTERVAL = lc.interval;
  DLT = 3600.0 / lc.interval;
  omp_set_num_threads(lc.threads);
  Basin::weights();

  LakeRun run;
  auto algae = [] {
    double m = 0.0;
    for (int i = CUS(1); i <= BRANCH_DOWN_SEGMENT(1); ++i)
      for (int k = 2; k <= KBOT(i); ++k)
        m += CONSTITUENT_CONCENTRATION_NEW(k, i, ALGAE_FIRST_INDEX) * CELL_AREA_NEW(k, i) * SEGMENT_LENGTH(i);
    return m;
  };
  run.start = totals();
  run.algae_start = algae();
  const int steps = lc.days * 24 * lc.interval;
  for (int step = 0; step < steps; ++step) {
    SRON(1) = step < steps / 2 ? 250.0 : 0.0;
    KINETICS_DUE = step % lc.interval == 0;
    Basin::temperature_columns();
    CONSTITUENT_STEP();
    Basin::advance();
    for (int i = CUS(1); i <= BRANCH_DOWN_SEGMENT(1); ++i)
      for (int k = 2; k <= KBOT(i); ++k) {
        for (int v : list) run.least = std::min(run.least, CONSTITUENT_CONCENTRATION_NEW(k, i, v));
        run.least_oxygen = std::min(run.least_oxygen, CONSTITUENT_CONCENTRATION_NEW(k, i, DO_INDEX));
      }
    run.algae_peak = std::max(run.algae_peak, algae());
  }
  omp_set_num_threads(1);
  run.end = totals();
  run.algae_end = algae();
  for (int i = CUS(1); i <= BRANCH_DOWN_SEGMENT(1); ++i)
    for (int k = 2; k <= KBOT(i); ++k) {
      run.cbod_booked += KINETIC_FLUX_SUM(k, i, 54);
      for (int v : list) run.state.push_back(CONSTITUENT_CONCENTRATION_NEW(k, i, v));
    }
  KINETIC_RATES_ON = false;
  return run;
}

std::string describe(const LakeCase& c) {
  return "kinetics interval " + std::to_string(c.interval) + ", preference option " + std::to_string(c.preference) +
         (c.pools ? ", P and N pools on" : ", P and N pools off");
}

TEST(ClosedLakeStep, KeepsEveryGramOfPhosphorusAndNitrogenWhileItsAlgaeBloomAndDie) {
  for (const LakeCase& c : {LakeCase{1, 1, true}, LakeCase{1, 2, true}, LakeCase{3, 2, true}, LakeCase{1, 2, false}}) {
    SCOPED_TRACE(describe(c));
    const LakeRun r = closed_lake(c);
    EXPECT_GT(r.least, 0.0);  // nothing needed the clamp at zero
    EXPECT_GT(r.algae_peak, 1.5 * r.algae_start);  // the bloom
    EXPECT_LT(r.algae_end, 0.5 * r.algae_peak);    // and its end in the dark
    EXPECT_NEAR(r.end.p, r.start.p, 1e-11 * r.start.p);
    EXPECT_NEAR(r.end.n, r.start.n, 1e-11 * r.start.n);
    // Slot 54 books the CBOD decay of every cell and step: with no settling
    // that is exactly the CBOD the lake lost.
    EXPECT_NEAR(r.cbod_booked, r.start.cbod - r.end.cbod, 1e-11 * r.start.cbod);
    EXPECT_GT(r.cbod_booked, 0.5 * r.start.cbod);
  }
}

// Oxygen made by growth and used by respiration, decay and nitrification
// balances the organic matter, CBOD and nitrate made or used; the group takes
// no nitrogen here, so nitrate changes by nitrification alone.
TEST(ClosedLakeStep, OxygenFollowsTheStoichiometry) {
  const LakeRun r = closed_lake({1, 0, true});
  EXPECT_GT(r.least_oxygen, 0.0);
  EXPECT_NEAR(r.end.o, r.start.o, 1e-11 * std::abs(r.start.o));
  EXPECT_NEAR(r.end.p, r.start.p, 1e-11 * r.start.p);
}

TEST(ClosedLakeStep, OneAndFourThreadsGiveTheSameBits) {
  const LakeRun one = closed_lake({1, 2, true, 1, 6});
  const LakeRun four = closed_lake({1, 2, true, 4, 6});
  ASSERT_EQ(one.state.size(), four.state.size());
  EXPECT_EQ(std::memcmp(one.state.data(), four.state.data(), one.state.size() * sizeof(double)), 0);
  EXPECT_EQ(one.cbod_booked, four.cbod_booked);
}

// A one-layer open basin 2 m deep at 20 deg C under lake equation 1 at
// 5 m/s measured at 10 m (4.32 m/day): one day of 60 s steps from 5 g/m^3
// follows the continuous solution, and water supersaturated by 3 g/m^3 loses
// oxygen at the same coefficient.
TEST(ClosedLakeStep, OpenWaterReturnsToSaturationAtTheRateOfItsLaw) {
  const double cs = DO_SATURATION(20.0, 0.0, 1.0, false);
  for (double start : {5.0, cs + 3.0}) {
    SCOPED_TRACE("start " + std::to_string(start));
    Basin basin({.active = {3}, .layers = 1, .generic = 0}, 100.0, 2.0);
    switch_on({DO_INDEX});
    kinetic_geometry();
    KINETIC_RATES_ON = true;
    REAERATION_TYPE(1) = "    LAKE";
    REAERATION_EQUATION(1) = 1;
    ORGANIC_MATTER_OXYGEN_RATIO(1) = 1.4;
    NITRIFICATION_OXYGEN_RATIO(1) = 4.57;
    for (int i = 1; i <= NSEGMENTS; ++i) {
      WIND_SPEED_10M(i) = 5.0;
      T1(2, i) = T2(2, i) = 20.0;
    }
    Basin::fill(DO_INDEX, [&](int, int) { return start; });
    Basin::weights();
    for (int step = 0; step < 1440; ++step) {
      Basin::temperature_columns();
      CONSTITUENT_STEP();
      Basin::advance();
    }
    KINETIC_RATES_ON = false;
    const double continuous = cs - (cs - start) * std::exp(-4.32 / 2.0);
    for (int i = CUS(1); i <= BRANCH_DOWN_SEGMENT(1); ++i) {
      EXPECT_NEAR(CONSTITUENT_CONCENTRATION_NEW(2, i, DO_INDEX), continuous, 0.001 * std::abs(cs - start));
      EXPECT_EQ(SEGMENT_REAERATION_COEFFICIENT(i), 4.32 / DAY);
    }
    if (start == 5.0) {
      EXPECT_NEAR(CONSTITUENT_CONCENTRATION_NEW(2, CUS(1), DO_INDEX), 8.62381, 5e-5);
    }
  }
}

}  // namespace
}  // namespace tv
