// A closed box of water (3 segments x 4 layers, no flow, nothing settling,
// no sediment, sediment oxygen demand or exchange with the air) in which one
// algal group grows, respires, excretes and dies, organic matter and one CBOD
// group decay and ammonium nitrifies: it keeps every gram of phosphorus and
// nitrogen, and its oxygen follows the stoichiometry of those processes.
// The decay, nitrification and ratio terms that the cell pass of the kinetic
// rates provides are formed here from the same first-order laws.
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "kinetics/algae_kinetics.h"
#include "kinetics/algal_pass.h"
#include "kinetics/ammonium_kinetics.h"
#include "kinetics/cbod_kinetics.h"
#include "kinetics/cbod_n_kinetics.h"
#include "kinetics/cbod_p_kinetics.h"
#include "kinetics/dissolved_oxygen_kinetics.h"
#include "kinetics/labile_dom_kinetics.h"
#include "kinetics/labile_dom_n_kinetics.h"
#include "kinetics/labile_dom_p_kinetics.h"
#include "kinetics/labile_pom_kinetics.h"
#include "kinetics/labile_pom_n_kinetics.h"
#include "kinetics/labile_pom_p_kinetics.h"
#include "kinetics/nitrate_kinetics.h"
#include "kinetics/phosphate_kinetics.h"
#include "kinetics/refractory_dom_kinetics.h"
#include "kinetics/refractory_dom_n_kinetics.h"
#include "kinetics/refractory_dom_p_kinetics.h"
#include "kinetics/refractory_pom_kinetics.h"
#include "kinetics/refractory_pom_n_kinetics.h"
#include "kinetics/refractory_pom_p_kinetics.h"
#include "water_quality_box.h"

namespace tv {
namespace {

using namespace tv::testing;

constexpr double DAY = 86400.0;

// First-order decay and nitrification rates (1/s) and the pool ratios of
// each cell, as the cell pass forms them.
void cell_rates(const WaterQualityBox& box) {
  box.each_cell([](int k, int i) {
    FLUX_LDOM_DECAY(k, i) = 0.1 / DAY * LDOM_CONCENTRATION(k, i);
    FLUX_LDOM_DECAY_TO_RDOM(k, i) = 0.01 / DAY * LDOM_CONCENTRATION(k, i);
    FLUX_RDOM_DECAY(k, i) = 0.002 / DAY * RDOM_CONCENTRATION(k, i);
    FLUX_LPOM_DECAY(k, i) = 0.08 / DAY * LPOM_CONCENTRATION(k, i);
    FLUX_LPOM_DECAY_TO_RPOM(k, i) = 0.01 / DAY * LPOM_CONCENTRATION(k, i);
    FLUX_RPOM_DECAY(k, i) = 0.001 / DAY * RPOM_CONCENTRATION(k, i);
    FLUX_NH4_NITRIFICATION(k, i) = 0.12 / DAY * NH4_CONCENTRATION(k, i);
    CBOD_DECAY_RATE(k, i, 1) = 0.15 / DAY;
    auto ratio = [](double nutrient, double om, double fixed) { return om > 0.0 ? nutrient / om : fixed; };
    LDOM_P_RATIO(k, i) = ratio(LDOM_P_CONCENTRATION(k, i), LDOM_CONCENTRATION(k, i), ORGANIC_P_FRACTION(1));
    RDOM_P_RATIO(k, i) = ratio(RDOM_P_CONCENTRATION(k, i), RDOM_CONCENTRATION(k, i), ORGANIC_P_FRACTION(1));
    LPOM_P_RATIO(k, i) = ratio(LPOM_P_CONCENTRATION(k, i), LPOM_CONCENTRATION(k, i), ORGANIC_P_FRACTION(1));
    RPOM_P_RATIO(k, i) = ratio(RPOM_P_CONCENTRATION(k, i), RPOM_CONCENTRATION(k, i), ORGANIC_P_FRACTION(1));
    LDOM_N_RATIO(k, i) = ratio(LDOM_N_CONCENTRATION(k, i), LDOM_CONCENTRATION(k, i), ORGANIC_N_FRACTION(1));
    RDOM_N_RATIO(k, i) = ratio(RDOM_N_CONCENTRATION(k, i), RDOM_CONCENTRATION(k, i), ORGANIC_N_FRACTION(1));
    LPOM_N_RATIO(k, i) = ratio(LPOM_N_CONCENTRATION(k, i), LPOM_CONCENTRATION(k, i), ORGANIC_N_FRACTION(1));
    RPOM_N_RATIO(k, i) = ratio(RPOM_N_CONCENTRATION(k, i), RPOM_CONCENTRATION(k, i), ORGANIC_N_FRACTION(1));
  });
}

// Every kinetic operation of the box, in the order of the state variables.
void kinetics_pass() {
  PHOSPHATE_KINETICS();
  AMMONIUM_KINETICS();
  NITRATE_KINETICS();
  LABILE_DOM_KINETICS();
  REFRACTORY_DOM_KINETICS();
  LABILE_POM_KINETICS();
  REFRACTORY_POM_KINETICS();
  CBOD_KINETICS(1);
  CBOD_P_KINETICS(1);
  CBOD_N_KINETICS(1);
  ALGAE_KINETICS(1);
  DISSOLVED_OXYGEN_KINETICS();
  LABILE_DOM_P_KINETICS();
  REFRACTORY_DOM_P_KINETICS();
  LABILE_POM_P_KINETICS();
  REFRACTORY_POM_P_KINETICS();
  LABILE_DOM_N_KINETICS();
  REFRACTORY_DOM_N_KINETICS();
  LABILE_POM_N_KINETICS();
  REFRACTORY_POM_N_KINETICS();
}

struct Totals {
  double p = 0.0, n = 0.0, o = 0.0;
};

Totals totals(const WaterQualityBox& box) {
  Totals t;
  const double r = 1.4, rc = 1.2, rn = 4.57;
  box.each_cell([&](int k, int i) {
    const double v = CELL_VOLUME(k, i);
    const double a = ALGAE_CONCENTRATION(k, i, 1);
    t.p += v * (PO4_CONCENTRATION(k, i) + ALGAL_P_FRACTION(1) * a + LDOM_P_CONCENTRATION(k, i) +
                RDOM_P_CONCENTRATION(k, i) + LPOM_P_CONCENTRATION(k, i) + RPOM_P_CONCENTRATION(k, i) +
                CBOD_P_CONCENTRATION(k, i, 1));
    t.n += v * (NH4_CONCENTRATION(k, i) + NO3_CONCENTRATION(k, i) + ALGAL_N_FRACTION(1) * a +
                LDOM_N_CONCENTRATION(k, i) + RDOM_N_CONCENTRATION(k, i) + LPOM_N_CONCENTRATION(k, i) +
                RPOM_N_CONCENTRATION(k, i) + CBOD_N_CONCENTRATION(k, i, 1));
    t.o += v * (DO_CONCENTRATION(k, i) -
                r * (a + LDOM_CONCENTRATION(k, i) + RDOM_CONCENTRATION(k, i) + LPOM_CONCENTRATION(k, i) +
                     RPOM_CONCENTRATION(k, i)) -
                rc * CBOD_CONCENTRATION(k, i, 1) + rn * NO3_CONCENTRATION(k, i));
  });
  return t;
}

struct BoxRun {
  Totals start, end;
  double least = 1e300;  // the smallest concentration met
  double algae_peak = 0.0;
  std::vector<double> state;
};

// option: the ammonium preference; option 0 a group that takes no nitrogen.
BoxRun closed_box(int interval, int option) {
  WaterQualityBox box({.segments = 3, .layers = 4, .h = 1.5, .algae = 1, .cbod = 1});
  const std::vector<int> v = {PO4_INDEX,       NH4_INDEX,       NO3_INDEX,       LDOM_INDEX,      RDOM_INDEX,
                              LPOM_INDEX,      RPOM_INDEX,      CBOD_INDEX(1),   CBOD_P_INDEX(1), CBOD_N_INDEX(1),
                              ALGAE_FIRST_INDEX, DO_INDEX,      LDOM_P_INDEX,    RDOM_P_INDEX,    LPOM_P_INDEX,
                              RPOM_P_INDEX,    LDOM_N_INDEX,    RDOM_N_INDEX,    LPOM_N_INDEX,    RPOM_N_INDEX};
  NACTIVE_CONSTITUENTS = 0;
  for (int c : v) ACTIVE_CONSTITUENT_LIST(++NACTIVE_CONSTITUENTS) = c;
  ICE_COVERED.fill(true);
  ORGANIC_MATTER_OXYGEN_RATIO(1) = 1.4;
  NITRIFICATION_OXYGEN_RATIO(1) = 4.57;
  CBOD_OXYGEN_RATIO(1) = 1.2;
  ALGAL_GROWTH_OXYGEN_RATIO(1) = ALGAL_RESPIRATION_OXYGEN_RATIO(1) = 1.4;
  ORGANIC_P_FRACTION(1) = 0.005;
  ORGANIC_N_FRACTION(1) = 0.08;
  // One algal group in light, limited by phosphate and nitrogen.
  ALGAL_GROWTH_RATE(1) = 1.6 / DAY;
  ALGAL_RESPIRATION_RATE(1) = 0.04 / DAY;
  ALGAL_EXCRETION_RATE(1) = 0.04 / DAY;
  ALGAL_MORTALITY_RATE(1) = 0.1 / DAY;
  ALGAL_P_HALF_SATURATION(1) = 0.003;
  ALGAL_N_HALF_SATURATION(1) = option == 0 ? 0.0 : 0.014;
  ALGAL_LIGHT_SATURATION(1) = 75.0;
  ALGAL_P_FRACTION(1) = 0.005;
  ALGAL_N_FRACTION(1) = 0.08;
  ALGAL_POM_FRACTION(1) = 0.8;
  ALGAL_NH4_PREFERENCE_OPTION(1) = option;
  ALGAL_AMMONIUM_PREFERENCE_HALF_SATURATION(1) = 0.05;
  SRON(1) = 250.0;
  SURFACE_ABSORBED_FRACTION(1) = 0.45;
  EXT.fill(0.35);
  box.each_cell([](int k, int i) {
    const double f = 1.0 + 0.1 * k + 0.05 * i;
    PO4_CONCENTRATION(k, i) = 0.02 * f;
    NH4_CONCENTRATION(k, i) = 0.1 * f;
    NO3_CONCENTRATION(k, i) = 0.3 / f;
    ALGAE_CONCENTRATION(k, i, 1) = 0.4 * f;
    LDOM_CONCENTRATION(k, i) = 1.0 * f;
    RDOM_CONCENTRATION(k, i) = 2.0;
    LPOM_CONCENTRATION(k, i) = 0.5 / f;
    RPOM_CONCENTRATION(k, i) = 1.0;
    CBOD_CONCENTRATION(k, i, 1) = 3.0 * f;
    CBOD_P_CONCENTRATION(k, i, 1) = 0.01 * f;
    CBOD_N_CONCENTRATION(k, i, 1) = 0.05 * f;
    DO_CONCENTRATION(k, i) = 9.0;
    LDOM_P_CONCENTRATION(k, i) = 0.004 * f;
    RDOM_P_CONCENTRATION(k, i) = 0.01;
    LPOM_P_CONCENTRATION(k, i) = 0.003;
    RPOM_P_CONCENTRATION(k, i) = 0.004;
    LDOM_N_CONCENTRATION(k, i) = 0.07 * f;
    RDOM_N_CONCENTRATION(k, i) = 0.15;
    LPOM_N_CONCENTRATION(k, i) = 0.05;
    RPOM_N_CONCENTRATION(k, i) = 0.07;
  });

  BoxRun run;
  run.start = totals(box);
  // The rates are renewed every half hour, in steps of 1800 s / interval.
  const double dlt = 1800.0 / interval;
  for (int step = 0; step < 30 * 48 * interval; ++step) {
    if (step % interval == 0) {
      cell_rates(box);
      ALGAL_PASS();
      kinetics_pass();
    }
    box.each_cell([&](int k, int i) {
      for (int c : v) {
        CONSTITUENT_CONCENTRATION(k, i, c) += dlt * KINETIC_SOURCE_SINK(k, i, c);
        run.least = std::min(run.least, CONSTITUENT_CONCENTRATION(k, i, c));
      }
      run.algae_peak = std::max(run.algae_peak, ALGAE_CONCENTRATION(k, i, 1));
    });
  }
  run.end = totals(box);
  box.each_cell([&](int k, int i) {
    for (int c : v) run.state.push_back(CONSTITUENT_CONCENTRATION(k, i, c));
  });
  return run;
}

TEST(ClosedBox, KeepsPhosphorusAndNitrogen) {
  for (int interval : {1, 3})
    for (int option : {1, 2}) {
      const BoxRun r = closed_box(interval, option);
      SCOPED_TRACE("kinetics interval " + std::to_string(interval) + ", preference option " + std::to_string(option));
      EXPECT_GT(r.least, 0.0);  // nothing needed the clamp at zero
      EXPECT_GT(r.algae_peak, 0.8);  // the algae bloomed
      EXPECT_NEAR(r.end.p, r.start.p, 1e-11 * r.start.p);
      EXPECT_NEAR(r.end.n, r.start.n, 1e-11 * r.start.n);
    }
}

// Oxygen made by growth and used by respiration, decay and nitrification
// balances the organic matter, CBOD and nitrate it makes or uses; the algae
// take no nitrate here, so nitrate changes by nitrification alone.
TEST(ClosedBox, OxygenFollowsTheStoichiometry) {
  for (int interval : {1, 3}) {
    const BoxRun r = closed_box(interval, 0);
    SCOPED_TRACE("kinetics interval " + std::to_string(interval));
    EXPECT_GT(r.least, 0.0);
    EXPECT_NEAR(r.end.o, r.start.o, 1e-11 * std::abs(r.start.o));
    EXPECT_NEAR(r.end.p, r.start.p, 1e-11 * r.start.p);
  }
}

}  // namespace
}  // namespace tv
