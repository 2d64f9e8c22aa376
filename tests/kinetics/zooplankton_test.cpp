// Zooplankton: the feeding and loss rates of the cell pass and the kinetic
// term of every group. What a group ingests is exactly what its prey lose;
// oxygen below 2 g/m^3 stops every group's feeding and doubles its
// mortality; a group below its threshold neither respires nor dies; and
// through the whole constituent step the algae, zooplankton and labile
// particulate matter of a still basin lose nothing but what the grazers
// respire, while its phosphorus stays put when the grazers carry the algal
// phosphorus content and drifts by the difference times the algal grazing
// when they do not.
#include <gtest/gtest.h>
#include <omp.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "constituent_fixture.h"
#include "kinetics/constituent_step.h"
#include "kinetics/zooplankton_kinetics.h"
#include "kinetics_fixture.h"

namespace tv {
namespace {

using namespace tv::testing;

constexpr double DAY = 86400.0;

// The state of one cell: oxygen, LPOM, the two algal groups (the second is
// off), the two zooplankton groups.
struct Cell {
  double dox = 8.0, lpom = 2.0, a1 = 1.0, a2 = 5.0, z1 = 0.5, z2 = 0.2;
};

// What the cell pass leaves for the cell, groups 1 and 2 (index 0 unused).
struct Rates {
  double food[3]{}, ingestion[3]{}, respiration[3]{}, mortality[3]{};
  double algae_grazing[3][3]{}, zoo_grazing[3][3]{};  // [prey][grazer]
};

// The two groups' parameters: group 1 eats LPOM and the algae, group 2 eats
// group 1 and, with `cannibal`, itself. Rates in 1/s.
void grazers(bool cannibal) {
  ZOOPLANKTON_ON = true;
  for (int z = 1; z <= 2; ++z) {
    ZOOPLANKTON_GROWTH_RATE(z) = 2e-5;
    ZOOPLANKTON_RESPIRATION_RATE(z) = 1e-6;
    ZOOPLANKTON_MORTALITY_RATE(z) = 2e-6;
    ZOOPLANKTON_THRESHOLD(z) = 0.1;
    ZOOPLANKTON_FOOD_HALF_SATURATION(z) = 1.0;
  }
  ZOOPLANKTON_POM_PREFERENCE(1) = 0.5;
  ZOOPLANKTON_ALGAE_PREFERENCE(1, 1) = 1.0;
  if (NALGALGROUPS >= 2) ZOOPLANKTON_ALGAE_PREFERENCE(2, 1) = 1.0;  // a group that is off: never food
  ZOOPLANKTON_ZOO_PREFERENCE(1, 2) = 1.0;
  ZOOPLANKTON_ZOO_PREFERENCE(2, 2) = cannibal ? 0.5 : 0.0;
}

// The cell pass on one cell 1 m deep at the given temperature multipliers
// (rising limb, falling limb; their product is the growth factor). Every
// zooplankton output starts at 7 so that what the pass leaves alone shows.
// A group `off` > 0 is not simulated.
Rates cell_rates(const Cell& c, bool cannibal = true, double rise = 0.8, double fall = 0.9, bool on = true,
                 int off = 0) {
  KineticsBranch b(1, 1.0, {10.0}, 1000.0, {.algal = 2, .zooplankton = 2});
  omp_set_num_threads(1);
  grazers(cannibal);
  ZOOPLANKTON_ON = on;
  if (off > 0) ZOOPLANKTON_GROUP_ON(off) = false;
  ALGAL_GROUP_ON(1) = true;
  ALGAL_LIGHT_SATURATION(1) = 75.0;
  for (auto* a : {&ZOOPLANKTON_FOOD, &ZOOPLANKTON_INGESTION, &ZOOPLANKTON_RESPIRATION, &ZOOPLANKTON_MORTALITY})
    a->fill(7.0);
  ZOOPLANKTON_ALGAE_GRAZING.fill(7.0);
  ZOOPLANKTON_ZOO_GRAZING.fill(7.0);
  ZOOPLANKTON_TEMP_RISE_FACTOR.fill(rise);
  ZOOPLANKTON_TEMP_FALL_FACTOR.fill(fall);
  ZOOPLANKTON_TEMP_FACTOR.fill(rise * fall);
  DO_CONCENTRATION(2, 2) = c.dox;
  LPOM_CONCENTRATION(2, 2) = c.lpom;
  ALGAE_CONCENTRATION(2, 2, 1) = c.a1;
  ALGAE_CONCENTRATION(2, 2, 2) = c.a2;
  ZOOPLANKTON_CONCENTRATION(2, 2, 1) = c.z1;
  ZOOPLANKTON_CONCENTRATION(2, 2, 2) = c.z2;
  KINETIC_RATES();
  Rates r;
  for (int z = 1; z <= 2; ++z) {
    r.food[z] = ZOOPLANKTON_FOOD(2, 2, z);
    r.ingestion[z] = ZOOPLANKTON_INGESTION(2, 2, z);
    r.respiration[z] = ZOOPLANKTON_RESPIRATION(2, 2, z);
    r.mortality[z] = ZOOPLANKTON_MORTALITY(2, 2, z);
    for (int p = 1; p <= 2; ++p) {
      r.algae_grazing[p][z] = ZOOPLANKTON_ALGAE_GRAZING(2, 2, p, z);
      r.zoo_grazing[p][z] = ZOOPLANKTON_ZOO_GRAZING(2, 2, p, z);
    }
  }
  return r;
}

// A group that is not simulated, whatever its cells hold, eats nothing and
// is food for no other group: group 2 finds half of itself alone.
TEST(ZooplanktonRates, AGroupThatIsOffNeitherEatsNorIsEaten) {
  const Rates r = cell_rates(Cell{.z2 = 0.4}, true, 0.8, 0.9, true, 1);
  EXPECT_EQ(r.food[1], 0.0);
  EXPECT_EQ(r.ingestion[1], 0.0);
  EXPECT_EQ(r.respiration[1], 0.0);
  EXPECT_EQ(r.mortality[1], 0.0);
  for (int p = 1; p <= 2; ++p) {
    EXPECT_EQ(r.algae_grazing[p][1], 0.0);
    EXPECT_EQ(r.zoo_grazing[p][1], 0.0);
  }
  EXPECT_NEAR(r.food[2], 0.5 * 0.4, 1e-16);
  EXPECT_EQ(r.zoo_grazing[1][2], 0.0);
  EXPECT_GT(r.zoo_grazing[2][2], 0.0);
}

TEST(ZooplanktonRates, WhatAGroupIngestsIsWhatItsPreyLose) {
  const Cell c;
  const Rates r = cell_rates(c);
  // Group 1: 0.5 x 2 of LPOM and 1 x 1 of the first algal group; the second
  // group is off and counts for nothing.
  EXPECT_EQ(r.food[1], 2.0);
  // 0.72 x 2e-5 x (2 - 0.1) / (2 + 1)
  EXPECT_NEAR(r.ingestion[1], 9.12e-6, 1e-20);
  // Group 2: group 1 and half of itself.
  EXPECT_NEAR(r.food[2], 0.6, 1e-15);
  EXPECT_NEAR(r.ingestion[2], 0.72 * 2e-5 * 0.5 / 1.6, 1e-20);

  // The ingested mass, shared out: LPOM (its share is left to the organic
  // matter), the algae, the zooplankton; the cannibal's own group is one of them.
  const double lpom1 = r.ingestion[1] * c.z1 * 0.5 * c.lpom / r.food[1];  // preference 0.5
  EXPECT_NEAR(lpom1 + r.algae_grazing[1][1] + r.zoo_grazing[1][1] + r.zoo_grazing[2][1], r.ingestion[1] * c.z1,
              1e-15 * r.ingestion[1] * c.z1);
  EXPECT_EQ(r.zoo_grazing[1][1], 0.0);
  EXPECT_EQ(r.zoo_grazing[2][1], 0.0);
  EXPECT_GT(r.zoo_grazing[2][2], 0.0);
  EXPECT_NEAR(r.zoo_grazing[1][2] + r.zoo_grazing[2][2], r.ingestion[2] * c.z2, 1e-15 * r.ingestion[2] * c.z2);
  EXPECT_NEAR(r.zoo_grazing[1][2] / r.zoo_grazing[2][2], 0.5 / 0.1, 1e-12);
  // The algal group that is off keeps what its grazing held.
  EXPECT_EQ(r.algae_grazing[2][1], 7.0);
  EXPECT_EQ(r.algae_grazing[2][2], 7.0);
  EXPECT_EQ(r.algae_grazing[1][2], 0.0);  // group 2 does not eat algae

  // Respiration on the rising limb alone, mortality on the falling limb.
  for (int z = 1; z <= 2; ++z) {
    EXPECT_NEAR(r.respiration[z], 0.8 * 1e-6, 1e-21);
    EXPECT_NEAR(r.mortality[z], 0.1 * 2e-6, 1e-18);
  }
}

TEST(ZooplanktonRates, OxygenBelowTwoStopsEveryGroupsFeedingAndDoublesItsMortality) {
  struct Case {
    const char* what;
    Cell cell;
  };
  // Group 2 without its own group on the menu: with no group 1 in the cell it finds no food.
  for (const Case& k : {Case{"fed", Cell{}}, Case{"group 2 without food", Cell{.z1 = 0.0}}}) {
    SCOPED_TRACE(k.what);
    Cell c = k.cell;
    c.dox = 8.0;
    const Rates oxic = cell_rates(c, false);
    c.dox = 2.0;
    const Rates two = cell_rates(c, false);
    c.dox = 1.999999;
    const Rates below = cell_rates(c, false);
    c.dox = 0.0;
    const Rates anoxic = cell_rates(c, false);

    EXPECT_GT(oxic.ingestion[1], 0.0);
    EXPECT_EQ(oxic.ingestion[2] > 0.0, k.cell.z1 > 0.0);
    for (int z = 1; z <= 2; ++z) {
      SCOPED_TRACE("group " + std::to_string(z));
      // Exactly 2 g/m^3 feeds as oxic water does.
      EXPECT_EQ(two.ingestion[z], oxic.ingestion[z]);
      EXPECT_EQ(two.mortality[z], oxic.mortality[z]);
      for (int p = 1; p <= 2; ++p) {
        EXPECT_EQ(two.zoo_grazing[p][z], oxic.zoo_grazing[p][z]);
        // Just below: nothing is eaten, every prey entry cleared, the algal
        // group that is off included.
        EXPECT_EQ(below.zoo_grazing[p][z], 0.0);
        EXPECT_EQ(below.algae_grazing[p][z], 0.0);
      }
      EXPECT_EQ(below.ingestion[z], 0.0);
      EXPECT_EQ(below.food[z], oxic.food[z]);
      // Mortality doubles, fed or not; respiration keeps the undoubled switch
      // and stops only where the oxygen is gone.
      EXPECT_EQ(below.mortality[z], 2.0 * oxic.mortality[z]);
      if (z == 2 || k.cell.z1 > 0.0) {
        EXPECT_GT(below.mortality[z], 0.0);
      }
      EXPECT_EQ(below.respiration[z], oxic.respiration[z]);
      EXPECT_EQ(anoxic.mortality[z], 2.0 * oxic.mortality[z]);
      EXPECT_EQ(anoxic.respiration[z], 0.0);
    }
    // Without food a group still respires and dies at the undoubled rate.
    if (k.cell.z1 == 0.0) {
      EXPECT_EQ(oxic.food[2], 0.0);
      EXPECT_EQ(oxic.ingestion[2], 0.0);
      EXPECT_EQ(oxic.zoo_grazing[2][2], 0.0);
      EXPECT_GT(oxic.respiration[2], 0.0);
      EXPECT_NEAR(oxic.mortality[2], 0.1 * 2e-6, 1e-18);
    }
  }
}

TEST(ZooplanktonRates, AGroupBelowItsThresholdNeitherRespiresNorDies) {
  for (double dox : {8.0, 1.0}) {
    SCOPED_TRACE("DO " + std::to_string(dox));
    const Rates r = cell_rates({.dox = dox, .z1 = 0.0999, .z2 = 0.1});
    EXPECT_EQ(r.respiration[1], 0.0);
    EXPECT_EQ(r.mortality[1], 0.0);
    // At the threshold itself the group does both.
    EXPECT_GT(r.respiration[2], 0.0);
    EXPECT_GT(r.mortality[2], 0.0);
  }
  // Below its threshold a group may still feed, on food above the threshold.
  const Rates r = cell_rates({.z1 = 0.0999});
  EXPECT_GT(r.ingestion[1], 0.0);
}

TEST(ZooplanktonRates, FoodNearTheThresholdFeedsLittleAndBelowItNothing) {
  // Group 1 with LPOM alone: food 0.5 x LPOM against the threshold 0.1.
  const Rates above = cell_rates({.lpom = 0.2002, .a1 = 0.0, .z1 = 0.5, .z2 = 0.0});
  EXPECT_NEAR(above.ingestion[1], 0.72 * 2e-5 * 1e-4 / 1.1001, 1e-19);
  const Rates below = cell_rates({.lpom = 0.1, .a1 = 0.0, .z1 = 0.5, .z2 = 0.0});
  EXPECT_EQ(below.ingestion[1], 0.0);
  EXPECT_EQ(below.algae_grazing[1][1], 0.0);
  EXPECT_EQ(below.zoo_grazing[1][1], 0.0);
}

TEST(ZooplanktonRates, MortalityNeverFallsBelowTwoPercentOfItsMaximum) {
  struct Case {
    double fall, factor;  // falling limb, mortality as a share of the maximum
  };
  for (const Case& k : {Case{1.0, 0.02}, Case{0.99, 0.02}, Case{0.5, 0.5}, Case{0.0, 1.0}}) {
    SCOPED_TRACE("falling limb " + std::to_string(k.fall));
    const Rates r = cell_rates({}, true, 0.8, k.fall);
    EXPECT_NEAR(r.mortality[1], k.factor * 2e-6, 1e-18);
  }
}

TEST(ZooplanktonRates, WithZooplanktonOffNothingIsTouched) {
  const Rates r = cell_rates({}, true, 0.8, 0.9, false);
  for (int z = 1; z <= 2; ++z) {
    EXPECT_EQ(r.food[z], 7.0);
    EXPECT_EQ(r.ingestion[z], 7.0);
    EXPECT_EQ(r.respiration[z], 7.0);
    EXPECT_EQ(r.mortality[z], 7.0);
    EXPECT_EQ(r.zoo_grazing[1][z], 7.0);
    EXPECT_EQ(r.algae_grazing[1][z], 7.0);
  }
}

// The kinetic term from rates set by hand, three groups in one cell of a
// two-layer segment: group 1 eats itself and is eaten by group 2, group 2
// has no rates of its own and is eaten by group 1, group 3 nobody eats.
TEST(ZooplanktonKinetics, NetGrowthLessWhatTheGrazersEat) {
  KineticsBranch b(1, 1.0, {10.0, 10.0}, 1000.0, {.zooplankton = 3});
  ZOOPLANKTON_ON = true;
  ZOOPLANKTON_SOURCE_SINK.fill(7.0);
  ZOOPLANKTON_ZOO_GRAZING.fill(0.0);
  const double eff[] = {0.0, 0.6, 0.5, 0.4};
  const double zc[] = {0.0, 0.5, 1e-3, 2.0};
  for (int z = 1; z <= 3; ++z) {
    ZOOPLANKTON_ASSIMILATION_EFFICIENCY(z) = eff[z];
    ZOOPLANKTON_CONCENTRATION(2, 2, z) = zc[z];
    const bool own = z != 2;
    ZOOPLANKTON_INGESTION(2, 2, z) = own ? 1e-5 : 0.0;
    ZOOPLANKTON_RESPIRATION(2, 2, z) = own ? 1e-6 : 0.0;
    ZOOPLANKTON_MORTALITY(2, 2, z) = own ? 2e-6 : 0.0;
  }
  ZOOPLANKTON_ZOO_GRAZING(2, 2, 1, 1) = 1e-7;  // prey 1, grazer 1
  ZOOPLANKTON_ZOO_GRAZING(2, 2, 1, 2) = 3e-7;
  ZOOPLANKTON_ZOO_GRAZING(2, 2, 2, 1) = 1.0;  // far more than the 1e-3 g/m^3 there is
  ZOOPLANKTON_KINETICS();
  EXPECT_NEAR(ZOOPLANKTON_SOURCE_SINK(2, 2, 1), (1e-5 * 0.6 - 1e-6 - 2e-6) * 0.5 - 4e-7, 1e-20);
  EXPECT_EQ(ZOOPLANKTON_SOURCE_SINK(2, 2, 2), -1.0);  // not clipped
  EXPECT_NEAR(ZOOPLANKTON_SOURCE_SINK(2, 2, 3), (1e-5 * 0.4 - 1e-6 - 2e-6) * 2.0, 1e-20);
  // The second layer has no rates at all; the layers outside keep their values.
  for (int z = 1; z <= 3; ++z) {
    EXPECT_EQ(ZOOPLANKTON_SOURCE_SINK(3, 2, z), 0.0);
    EXPECT_EQ(ZOOPLANKTON_SOURCE_SINK(1, 2, z), 7.0);
    EXPECT_EQ(ZOOPLANKTON_SOURCE_SINK(4, 2, z), 7.0);
  }
  // Called once for each active group, every call gives the same terms.
  const std::vector<double> first(ZOOPLANKTON_SOURCE_SINK.begin(), ZOOPLANKTON_SOURCE_SINK.end());
  ZOOPLANKTON_KINETICS();
  EXPECT_TRUE(std::equal(first.begin(), first.end(), ZOOPLANKTON_SOURCE_SINK.begin()));
}

// ---- Through the whole constituent step -----------------------------------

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

void switch_on(std::vector<int> list) {
  std::sort(list.begin(), list.end());
  for (int v = 1; v <= NCONSTITUENTS; ++v) CONSTITUENT_ACTIVE_KEYWORD(v) = "     OFF";
  for (int v : list) CONSTITUENT_ACTIVE_KEYWORD(v) = "      ON";
  Basin::activate(list);
}

// Two grazers as in the cell tests, on a temperature curve, in 1/s: group 1
// eats LPOM and the algae, group 2 eats group 1 and itself.
void basin_grazers() {
  grazers(true);
  for (int z = 1; z <= 2; ++z) {
    ZOOPLANKTON_GROWTH_RATE(z) = 0.6 / DAY;
    ZOOPLANKTON_RESPIRATION_RATE(z) = 0.05 / DAY;
    ZOOPLANKTON_MORTALITY_RATE(z) = 0.08 / DAY;
    ZOOPLANKTON_ASSIMILATION_EFFICIENCY(z) = 0.6;
    ZOOPLANKTON_TEMP_T1(z) = 0.0;
    ZOOPLANKTON_TEMP_T2(z) = 15.0;
    ZOOPLANKTON_TEMP_T3(z) = 20.0;
    ZOOPLANKTON_TEMP_T4(z) = 36.0;
    ZOOPLANKTON_TEMP_K1(z) = 0.1;
    ZOOPLANKTON_TEMP_K2(z) = ZOOPLANKTON_TEMP_K3(z) = 0.9;
    ZOOPLANKTON_TEMP_K4(z) = 0.1;
  }
  ALGAL_GROUP_ON(1) = true;
  ALGAL_LIGHT_SATURATION(1) = 75.0;
  ALGAL_PHOSPHORUS_LIMITATION.fill(1.0);
  ALGAL_NITROGEN_LIMITATION.fill(1.0);
  ALGAL_SILICA_LIMITATION.fill(1.0);
  KINETIC_RATES_ON = true;
  ICE_COVERED.fill(true);
  for (int i = 1; i <= NSEGMENTS; ++i)
    for (int k = 1; k <= NLAYERS; ++k) T1(k, i) = T2(k, i) = 24.0 - 1.5 * k;
}

// Every cell its own state.
void basin_state() {
  auto f = [](int k, int i) { return 1.0 + 0.1 * (5 - k) + 0.05 * i; };
  Basin::fill(ALGAE_FIRST_INDEX, [&](int k, int i) { return 0.8 * f(k, i); });
  Basin::fill(LPOM_INDEX, [&](int k, int i) { return 0.6 / f(k, i); });
  Basin::fill(ZOOPLANKTON_FIRST_INDEX, [&](int k, int i) { return 0.3 * f(k, i); });
  Basin::fill(ZOOPLANKTON_FIRST_INDEX + 1, [&](int k, int i) { return 0.15 / f(k, i); });
  // Oxygen for the grazers, not simulated.
  Basin::fill(DO_INDEX, [](int, int) { return 8.0; });
}

template <class F>
double over_cells(F f) {
  double s = 0.0;
  for (int i = CUS(1); i <= BRANCH_DOWN_SEGMENT(1); ++i)
    for (int k = 2; k <= KBOT(i); ++k) s += f(k, i) * CELL_AREA(k, i) * SEGMENT_LENGTH(i);
  return s;
}

// Algae with no rates of their own and LPOM without decay or settling: in
// every step the three lose together exactly what the grazers respire.
TEST(ZooplanktonStep, AlgaeGrazersAndLpomLoseOnlyWhatTheGrazersRespire) {
  Basin basin({.active = {3}, .layers = 3, .generic = 0, .algal = 1, .zooplankton = 2});
  const std::vector<int> list = {LPOM_INDEX, ALGAE_FIRST_INDEX, ZOOPLANKTON_FIRST_INDEX, ZOOPLANKTON_FIRST_INDEX + 1};
  switch_on(list);
  kinetic_geometry();
  basin_grazers();
  basin_state();
  KINETICS_INTERVAL = 1;
  DLT = 600.0;
  Basin::weights();
  auto mass = [&] {
    double m = 0.0;
    for (int v : list) m += Basin::mass_after(v);
    return m;
  };
  double eaten = 0.0, worst = 0.0;
  const double start = mass();
  for (int step = 0; step < 288; ++step) {
    const double before = mass();
    Basin::temperature_columns();
    CONSTITUENT_STEP();
    const double respired = over_cells([](int k, int i) {
      double r = 0.0;
      for (int z = 1; z <= 2; ++z) r += ZOOPLANKTON_RESPIRATION(k, i, z) * ZOOPLANKTON_CONCENTRATION(k, i, z);
      return r;
    });
    eaten += DLT * over_cells([](int k, int i) { return ZOOPLANKTON_ZOO_GRAZING(k, i, 1, 2); });
    worst = std::max(worst, std::abs(mass() - before + respired * DLT) / before);
    Basin::advance();
  }
  KINETIC_RATES_ON = false;
  EXPECT_LT(worst, 1e-12);
  // The grazers did their work: group 2 ate of group 1, and the three lost
  // over 2 per cent in two days.
  EXPECT_GT(eaten, 0.005 * start);
  EXPECT_LT(mass(), 0.98 * start);
}

// A closed box of phosphorus: phosphate, the four organic pools with their
// phosphorus, one algal group that grows and dies, organic matter that decays
// and the two grazers. Its phosphorus is the derived total phosphorus of the
// box, which stays put when the grazers carry the algal content and drifts in
// every step by the content difference times the algal grazing otherwise.
TEST(ZooplanktonStep, PhosphorusStaysPutWhenTheGrazersCarryTheAlgalContent) {
  for (double zp : {0.005, 0.012}) {
    SCOPED_TRACE("zooplankton P content " + std::to_string(zp));
    Basin basin({.active = {3}, .layers = 3, .generic = 0, .algal = 1, .zooplankton = 2});
    switch_on({PO4_INDEX, LDOM_INDEX, RDOM_INDEX, LPOM_INDEX, RPOM_INDEX, ALGAE_FIRST_INDEX, ZOOPLANKTON_FIRST_INDEX,
               ZOOPLANKTON_FIRST_INDEX + 1, LDOM_P_INDEX, RDOM_P_INDEX, LPOM_P_INDEX, RPOM_P_INDEX});
    kinetic_geometry();
    basin_grazers();
    LDOM_DECAY_RATE(1) = 0.1 / DAY;
    RDOM_DECAY_RATE(1) = 0.002 / DAY;
    LPOM_DECAY_RATE(1) = 0.08 / DAY;
    RPOM_DECAY_RATE(1) = 0.001 / DAY;
    LDOM_TO_RDOM_RATE(1) = LPOM_TO_RPOM_RATE(1) = 0.01 / DAY;
    OM_DECAY_T1(1) = 4.0;
    OM_DECAY_T2(1) = 25.0;
    OM_DECAY_K1(1) = 0.1;
    OM_DECAY_K2(1) = 0.99;
    ORGANIC_P_FRACTION(1) = 0.005;
    WATER_EXTINCTION(1) = 0.35;
    SURFACE_ABSORBED_FRACTION(1) = 0.45;
    SRON(1) = 250.0;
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
    ALGAL_P_HALF_SATURATION(1) = 0.003;
    ALGAL_P_FRACTION(1) = 0.005;
    ALGAL_POM_FRACTION(1) = 0.8;
    ALGAL_CHLA_RATIO(1) = 65.0;
    ZOOPLANKTON_P_FRACTION(1) = ZOOPLANKTON_P_FRACTION(2) = zp;
    DERIVED_CONSTITUENTS_ON = true;
    basin_state();
    auto f = [](int k, int i) { return 1.0 + 0.1 * (5 - k) + 0.05 * i; };
    Basin::fill(PO4_INDEX, [&](int k, int i) { return 0.02 * f(k, i); });
    Basin::fill(LDOM_INDEX, [&](int k, int i) { return 1.0 * f(k, i); });
    Basin::fill(RDOM_INDEX, [](int, int) { return 2.0; });
    Basin::fill(RPOM_INDEX, [](int, int) { return 1.0; });
    Basin::fill(LDOM_P_INDEX, [&](int k, int i) { return 0.004 * f(k, i); });
    Basin::fill(RDOM_P_INDEX, [](int, int) { return 0.01; });
    Basin::fill(LPOM_P_INDEX, [](int, int) { return 0.003; });
    Basin::fill(RPOM_P_INDEX, [](int, int) { return 0.004; });
    KINETICS_INTERVAL = 1;
    DLT = 600.0;
    Basin::weights();

    // The phosphorus of the state the step starts from.
    auto phosphorus = [] {
      return over_cells([](int k, int i) {
        return PO4_CONCENTRATION(k, i) + ALGAL_P_FRACTION(1) * ALGAE_CONCENTRATION(k, i, 1) +
               ZOOPLANKTON_P_FRACTION(1) * ZOOPLANKTON_CONCENTRATION(k, i, 1) +
               ZOOPLANKTON_P_FRACTION(2) * ZOOPLANKTON_CONCENTRATION(k, i, 2) + LDOM_P_CONCENTRATION(k, i) +
               RDOM_P_CONCENTRATION(k, i) + LPOM_P_CONCENTRATION(k, i) + RPOM_P_CONCENTRATION(k, i);
      });
    };
    const double start = phosphorus();
    double worst = 0.0, worst_derived = 0.0, drift = 0.0, least = 1e300;
    for (int step = 0; step < 432; ++step) {
      const double before = phosphorus();
      Basin::temperature_columns();
      CONSTITUENT_STEP();
      // The derived total of the same state.
      worst_derived = std::max(
          worst_derived, std::abs(over_cells([](int k, int i) { return TOTAL_PHOSPHORUS(k, i); }) - before) / start);
      const double grazed = over_cells([](int k, int i) {
        return ZOOPLANKTON_ALGAE_GRAZING(k, i, 1, 1) + ZOOPLANKTON_ALGAE_GRAZING(k, i, 1, 2);
      });
      Basin::advance();
      const double change = phosphorus() - before;
      const double expected = DLT * (zp - ALGAL_P_FRACTION(1)) * grazed;
      drift += change;
      worst = std::max(worst, std::abs(change - expected) / start);
      for (int v = 1; v <= NACTIVE_CONSTITUENTS; ++v)
        over_cells([&](int k, int i) {
          least = std::min(least, CONSTITUENT_CONCENTRATION_NEW(k, i, ACTIVE_CONSTITUENT_LIST(v)));
          return 0.0;
        });
    }
    KINETIC_RATES_ON = false;
    DERIVED_CONSTITUENTS_ON = false;
    EXPECT_GT(least, 0.0);  // nothing needed the clamp at zero
    EXPECT_LT(worst, 1e-13);
    EXPECT_LT(worst_derived, 1e-13);
    if (zp == ALGAL_P_FRACTION(1)) {
      EXPECT_LT(std::abs(drift), 1e-12 * start);
    } else {
      EXPECT_GT(drift, 1e-3 * start);  // the grazers gained more than the algae gave
    }
  }
}

}  // namespace
}  // namespace tv
