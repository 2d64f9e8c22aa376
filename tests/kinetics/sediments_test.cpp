// The organic sediment compartment on hand-built columns: what sinks through
// the bottom under a column is the settling flux times the column's plan
// area, whatever the shape of its sides; shelf sediment moves down the slope
// without leaving the column; epiphyton, CBOD, algae and nitrate feed the
// pools by their own rules; a rising group gives nothing; the pools never go
// below zero; and the variable decay rate is the mass-weighted mean of the
// rates of what the sediment holds and receives.
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "kinetics/nitrate_kinetics.h"
#include "kinetics/sediment_c_kinetics.h"
#include "kinetics/sediment_kinetics.h"
#include "kinetics/sediment_n_kinetics.h"
#include "kinetics/sediment_p_kinetics.h"
#include "kinetics/variable_sediment_decay_rate.h"
#include "kinetics_fixture.h"

namespace tv {
namespace {

using namespace tv::testing;

constexpr double DAY = 86400.0;

void sediment_pass() {
  SEDIMENT_KINETICS();
  SEDIMENT_P_KINETICS();
  SEDIMENT_N_KINETICS();
  SEDIMENT_C_KINETICS();
}

// Mass that slot `s` brings a segment's cells in one step, g.
double column_mass(int i, const Array<Real, 2>& slot) {
  double m = 0.0;
  for (int k = KT; k <= KBOT(i); ++k) m += slot(k, i) * CELL_VOLUME(k, i) * DLT;
  return m;
}

// Whatever the widths of its layers (narrowing, equal, widening, one layer),
// the channel bottom under a column is its plan area W(KT) x length: the
// organic matter, uniform at 2 g/m^3 and sinking at 1.5 m/day, reaches the
// sediment at 1.5/86400 x 2 x W(KT) x length g/s. Only the bottom cell of a
// column of equal widths receives any; a cell wider than the one below takes
// a negative share, and its pool stays at zero.
TEST(Sediments, WhatSinksThroughAColumnFallsOnItsPlanArea) {
  const std::vector<std::vector<double>> shapes = {{12.0, 9.0, 5.0, 2.0}, {6.0, 6.0, 6.0}, {4.0, 6.0, 3.0}, {7.0}};
  for (const auto& widths : shapes) {
    SCOPED_TRACE("top width " + std::to_string(widths[0]) + ", " + std::to_string(widths.size()) + " layers");
    KineticsBranch branch(2, 1.5, widths, 400.0);
    POM_SETTLING_RATE(1) = 1.5 / DAY;
    ORGANIC_C_FRACTION(1) = 0.45;
    KineticsBranch::each_cell([](int k, int i) {
      LPOM_CONCENTRATION(k, i) = 1.5;
      RPOM_CONCENTRATION(k, i) = 0.5;
      LPOM_P_CONCENTRATION(k, i) = 0.01;
      RPOM_P_CONCENTRATION(k, i) = 0.004;
    });
    sediment_pass();
    const double plan = widths[0] * 400.0;
    for (int i = 2; i <= 3; ++i) {
      EXPECT_NEAR(column_mass(i, FLUX_SEDIMENT_LPOM_SETTLING), 1.5 / DAY * 2.0 * plan * DLT, 1e-13 * plan);
      EXPECT_NEAR(column_mass(i, FLUX_SEDIMENT_P_LPOM_SETTLING), 1.5 / DAY * 0.014 * plan * DLT, 1e-15 * plan);
      for (int k = KT; k <= KBOT(i); ++k) {
        const bool bottom = k == KBOT(i);
        const double below = bottom ? 0.0 : widths[static_cast<std::size_t>(k - KT + 1)];
        const double w = widths[static_cast<std::size_t>(k - KT)];
        if (!bottom && below == w) {
          EXPECT_EQ(FLUX_SEDIMENT_LPOM_SETTLING(k, i), 0.0);
        }
        if (!bottom && below > w) {
          EXPECT_LT(BOTTOM_AREA_PER_VOLUME(k, i), 0.0);
          EXPECT_LT(FLUX_SEDIMENT_LPOM_SETTLING(k, i), 0.0);
          EXPECT_EQ(SED(k, i), 0.0);  // floored
        } else {
          EXPECT_EQ(SED(k, i), FLUX_SEDIMENT_LPOM_SETTLING(k, i) * DLT);
        }
        // carbon as a fixed share of the organic matter
        EXPECT_NEAR(SEDC(k, i), 0.45 * SED(k, i), 1e-15);
        // a column at rest on its shelves moves nothing down the slope
        EXPECT_EQ(FLUX_SEDIMENT_NET_SETTLING(k, i), 0.0);
      }
    }
  }
}

// Shelf sediment slides down the slope cell by cell: the top cell receives
// nothing, the bottom cell passes nothing on, and the net transfers of every
// pool sum to zero over each column. The transfer carries a rate per unit
// volume with no volume ratio, so what the column conserves is the sum of the
// concentrations, not of the masses.
TEST(Sediments, DownSlopeTransferStaysInTheColumn) {
  KineticsBranch branch(3, 2.0, {20.0, 14.0, 9.0, 5.0, 2.0});
  KineticsBranch::column(3, {10.0, 10.0, 4.0});  // a column with a vertical wall on top
  KineticsBranch::column(4, {8.0});              // and one of a single layer
  SEDIMENT_DOWNSLOPE_VELOCITY(1) = 0.3 / DAY;
  std::vector<double> sums(5, 0.0);
  KineticsBranch::each_cell([&](int k, int i) {
    SED(k, i) = 3.0 + k + 0.5 * i;
    SEDP(k, i) = 0.02 * k;
    SEDN(k, i) = 0.1 + 0.01 * i;
    SEDC(k, i) = 1.0 + k;
    sums[static_cast<std::size_t>(i)] += SED(k, i);
  });
  const std::vector<double> before(SED.begin(), SED.end());
  auto sed_before = [&](int k, int i) { return before[static_cast<std::size_t>((i - 1) * NLAYERS + (k - 1))]; };
  sediment_pass();
  for (int i = 2; i <= 4; ++i) {
    SCOPED_TRACE("segment " + std::to_string(i));
    double total = 0.0, scale = 0.0;
    for (const Array<Real, 2>* slot : {&FLUX_SEDIMENT_NET_SETTLING, &FLUX_SEDIMENT_NET_P_SETTLING,
                                       &FLUX_SEDIMENT_NET_N_SETTLING, &FLUX_SEDIMENT_NET_C_SETTLING}) {
      double s = 0.0, m = 0.0;
      for (int k = KT; k <= KBOT(i); ++k) {
        s += (*slot)(k, i);
        m = std::max(m, std::fabs((*slot)(k, i)));
      }
      EXPECT_NEAR(s, 0.0, 1e-15 * m);
    }
    // the top cell only gives, and gives nothing beside a vertical wall
    const double top = FLUX_SEDIMENT_NET_SETTLING(KT, i);
    EXPECT_LE(top, 0.0);
    if (i == 3 || i == 4) {
      EXPECT_EQ(top, 0.0);
    }
    for (int k = KT; k <= KBOT(i); ++k) {
      EXPECT_EQ(SED(k, i), sed_before(k, i) + FLUX_SEDIMENT_NET_SETTLING(k, i) * DLT);
      total += SED(k, i);
      scale += std::fabs(FLUX_SEDIMENT_NET_SETTLING(k, i));
    }
    EXPECT_NEAR(total, sums[static_cast<std::size_t>(i)], 1e-14 * total);
    if (i == 2) {
      EXPECT_GT(scale, 0.0);
    }
  }
}

// Each group feeds the pools by its own rule: algae and CBOD by their
// settling velocity through the bottom (CBOD into SED as organic matter, its
// oxygen demand divided by the oxygen ratio; into SEDC by its carbon ratio),
// epiphyton into SED by its settling velocity over the layer but into SEDP,
// SEDN and SEDC by the particulate share of its mortality, nitrate into SEDN
// as a share of the nitrate operation's sediment uptake. A rising algal group
// and a CBOD group of negative velocity give nothing.
TEST(Sediments, GroupsFeedThePoolsByTheirOwnRules) {
  DimensionTuple groups;
  groups.algal = 2;
  groups.cbod = 2;
  groups.epiphyton = 1;
  KineticsBranch branch(1, 2.0, {10.0, 6.0}, 500.0, groups);
  const int i = 2, top = 2, bottom = 3;
  ALGAL_GROUP_ON(1) = ALGAL_GROUP_ON(2) = true;
  CBOD_GROUP_ON(1) = CBOD_GROUP_ON(2) = true;
  EPIPHYTON_ON(1, 1) = true;
  ALGAL_SETTLING_RATE(1) = 0.2 / DAY;
  ALGAL_SETTLING_RATE(2) = -0.5 / DAY;  // rising
  ALGAL_P_FRACTION(1) = ALGAL_P_FRACTION(2) = 0.005;
  ALGAL_N_FRACTION(1) = ALGAL_N_FRACTION(2) = 0.08;
  ALGAL_C_FRACTION(1) = ALGAL_C_FRACTION(2) = 0.45;
  CBOD_SETTLING_RATE(1) = 0.1 / DAY;
  CBOD_SETTLING_RATE(2) = -0.1 / DAY;
  CBOD_CARBON_RATIO(1) = CBOD_CARBON_RATIO(2) = 0.32;
  ORGANIC_MATTER_OXYGEN_RATIO(1) = 1.4;
  EPIPHYTON_POM_FRACTION(1) = 0.8;
  EPIPHYTON_P_FRACTION(1) = 0.005;
  EPIPHYTON_N_FRACTION(1) = 0.08;
  EPIPHYTON_C_FRACTION(1) = 0.45;
  NO3_SEDIMENT_UPTAKE_RATE(1) = 0.5 / DAY;
  NO3_SEDIMENT_FRACTION(1) = 0.25;
  KineticsBranch::each_cell([](int k, int n) {
    for (int g = 1; g <= 2; ++g) {
      ALGAE_CONCENTRATION(k, n, g) = 2.0;
      CBOD_CONCENTRATION(k, n, g) = 7.0;
      CBOD_P_CONCENTRATION(k, n, g) = 0.05;
      CBOD_N_CONCENTRATION(k, n, g) = 0.2;
    }
    EPIPHYTON_PER_VOLUME(k, n, 1) = 3.0;
    EPIPHYTON_RATE_5(k, n, 1) = 0.4 / DAY;
    CELL_EPIPHYTON_MORTALITY_RATE(k, n, 1) = 0.05 / DAY;
    NO3_CONCENTRATION(k, n) = 0.6;
    DENITRIFICATION_TEMP_FACTOR(k, n) = 0.9;
  });
  NITRATE_KINETICS();
  sediment_pass();

  const double plan = 10.0 * 500.0, dt = DLT;
  auto near = [](double got, double want) { EXPECT_NEAR(got, want, 1e-13 * std::fabs(want)); };
  // what sinks through the column falls on its plan area
  near(column_mass(i, FLUX_SEDIMENT_ALGAL_SETTLING), 0.2 / DAY * 2.0 * plan * dt);
  near(column_mass(i, FLUX_SEDIMENT_ALGAL_P_SETTLING), 0.005 * 0.2 / DAY * 2.0 * plan * dt);
  near(column_mass(i, FLUX_SEDIMENT_ALGAL_C_SETTLING), 0.45 * 0.2 / DAY * 2.0 * plan * dt);
  near(column_mass(i, FLUX_SEDIMENT_CBOD_SETTLING), 0.1 / DAY * 7.0 / 1.4 * plan * dt);
  near(column_mass(i, FLUX_SEDIMENT_CBOD_P_SETTLING), 0.1 / DAY * 0.05 * plan * dt);
  near(column_mass(i, FLUX_SEDIMENT_CBOD_N_SETTLING), 0.1 / DAY * 0.2 * plan * dt);
  near(column_mass(i, FLUX_SEDIMENT_CBOD_C_SETTLING), 0.1 / DAY * 0.32 * 7.0 * plan * dt);
  for (int k : {top, bottom}) {
    // epiphyton: settling velocity into SED, mortality into the others
    const double settled = 0.4 / DAY / 2.0 * 3.0;
    const double dead = 0.8 * 0.05 / DAY * 3.0;
    const double others = FLUX_SEDIMENT_ALGAL_SETTLING(k, i) + FLUX_SEDIMENT_CBOD_SETTLING(k, i);
    EXPECT_NEAR(SED(k, i), (settled + others) * dt, 1e-15);
    EXPECT_NEAR(FLUX_SEDIMENT_EPIPHYTON_P_SETTLING(k, i), 0.005 * dead, 1e-20);
    EXPECT_NEAR(FLUX_SEDIMENT_EPIPHYTON_N_SETTLING(k, i), 0.08 * dead, 1e-18);
    EXPECT_NEAR(FLUX_SEDIMENT_EPIPHYTON_C_SETTLING(k, i), 0.45 * dead, 1e-18);
    EXPECT_NEAR(SEDP(k, i),
                (FLUX_SEDIMENT_EPIPHYTON_P_SETTLING(k, i) + FLUX_SEDIMENT_ALGAL_P_SETTLING(k, i) +
                 FLUX_SEDIMENT_CBOD_P_SETTLING(k, i)) *
                    dt,
                1e-17);
    // nitrate: the sediment's share of what the bottom takes from the water
    near(FLUX_SEDIMENT_N_DENITRIFICATION(k, i), 0.25 * FLUX_NO3_SEDIMENT_UPTAKE(k, i));
    EXPECT_GT(FLUX_SEDIMENT_N_DENITRIFICATION(k, i), 0.0);
  }
  near(column_mass(i, FLUX_SEDIMENT_N_DENITRIFICATION), 0.25 * 0.6 * 0.5 / DAY * 0.9 * plan * dt);
}

// Decay and burial of the last kinetics pass larger than the pool, and a
// segment with no active cell, which keeps its pools and has zero sums.
TEST(Sediments, PoolsStayAtOrAboveZeroAndAnEmptySegmentIsLeftAlone) {
  KineticsBranch branch(2, 1.0, {5.0, 5.0});
  KineticsBranch::column(3, {});  // KBOT above KT
  KineticsBranch::each_cell([](int k, int i) {
    SED(k, i) = SEDP(k, i) = SEDN(k, i) = SEDC(k, i) = 0.5;
    FLUX_SEDIMENT_DECAY(k, i) = FLUX_SEDIMENT_P_DECAY(k, i) = 1.0 / DLT;
    FLUX_SEDIMENT_N_FIRST_ORDER_LOSS(k, i) = FLUX_SEDIMENT_C_FIRST_ORDER_LOSS(k, i) = 1.0 / DLT;
  });
  for (int k = 1; k <= NLAYERS; ++k) {
    SED(k, 3) = SEDP(k, 3) = 1.25;
    FLUX_SEDIMENT_ALGAL_SETTLING(k, 3) = FLUX_SEDIMENT_EPIPHYTON_N_SETTLING(k, 3) = 9.0;
    FLUX_SEDIMENT_CBOD_C_SETTLING(k, 3) = 9.0;
  }
  sediment_pass();
  for (int k = 2; k <= 3; ++k) {
    EXPECT_EQ(SED(k, 2), 0.0);
    EXPECT_EQ(SEDP(k, 2), 0.0);
    EXPECT_EQ(SEDN(k, 2), 0.0);
    EXPECT_EQ(SEDC(k, 2), 0.0);
  }
  for (int k = 1; k <= NLAYERS; ++k) {
    EXPECT_EQ(SED(k, 3), 1.25);
    EXPECT_EQ(SEDP(k, 3), 1.25);
    EXPECT_EQ(FLUX_SEDIMENT_ALGAL_SETTLING(k, 3), 0.0);
    EXPECT_EQ(FLUX_SEDIMENT_EPIPHYTON_N_SETTLING(k, 3), 0.0);
    EXPECT_EQ(FLUX_SEDIMENT_CBOD_C_SETTLING(k, 3), 0.0);
  }
}

// The decay rate of a cell follows the mix of what it holds and receives in
// the step, each part weighted by its mass; a cell without sediment that
// receives nothing has nothing left to decay.
TEST(Sediments, VariableDecayRateIsTheMassWeightedMean) {
  struct Case {
    const char* what;
    double sed, lpom, rpom, algae, algal_velocity, cbod;
    double rate;  // expected, per day
  };
  // With 1 m/day settling into a 1 m bottom cell a step of DLT s brings
  // DLT / 86400 g/m^3 for each g/m^3 in the water.
  const double f = 3600.0 / DAY;
  const double k0 = 0.05, kl = 0.1, kr = 0.01, kc = 0.3;
  const std::vector<Case> cases = {
      {"no sediment and nothing settling", 0.0, 0.0, 0.0, 0.0, 0.0, 0.0, 0.0},
      {"no sediment and only rising algae", 0.0, 0.0, 0.0, 5.0, -1.0, 0.0, 0.0},
      {"sediment and nothing settling", 2.0, 0.0, 0.0, 0.0, 0.0, 0.0, k0},
      {"no sediment, LPOM and RPOM in equal parts", 0.0, 1.0, 1.0, 0.0, 0.0, 0.0, (kl + kr) / 2.0},
      {"no sediment, sinking algae decay as LPOM", 0.0, 0.0, 0.0, 4.0, 1.0, 0.0, kl},
      {"no sediment, CBOD at its own rate", 0.0, 0.0, 0.0, 0.0, 0.0, 3.0, kc},
      {"sediment and LPOM", 2.0, 1.0, 0.0, 0.0, 0.0, 0.0, (2.0 * k0 + f * kl) / (2.0 + f)},
      {"sediment and CBOD weighted by its oxygen ratios", 2.0, 0.0, 0.0, 0.0, 0.0, 3.0,
       (2.0 * k0 + f * 3.0 * 2.8 / 1.4 * kc) / (2.0 + f * 3.0 * 2.8 / 1.4)},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    DimensionTuple groups;
    groups.algal = 1;
    groups.cbod = 1;
    KineticsBranch branch(1, 1.0, {5.0}, 1000.0, groups);
    ALGAL_GROUP_ON(1) = CBOD_GROUP_ON(1) = true;
    POM_SETTLING_RATE(1) = ALGAL_SETTLING_RATE(1) = 1.0 / DAY;
    ALGAL_SETTLING_RATE(1) = c.algal_velocity / DAY;
    CBOD_SETTLING_RATE(1) = 1.0 / DAY;
    CBOD_OXYGEN_RATIO(1) = 2.8;
    ORGANIC_MATTER_OXYGEN_RATIO(1) = 1.4;
    LPOM_DECAY_RATE(1) = kl / DAY;
    RPOM_DECAY_RATE(1) = kr / DAY;
    CBOD_DECAY_RATE(2, 2, 1) = kc / DAY;
    SED(2, 2) = SEDIMENT_BEFORE_SETTLING(2, 2) = c.sed;  // as the step found it
    CELL_SEDIMENT_DECAY_RATE(2, 2) = k0 / DAY;
    LPOM_CONCENTRATION(2, 2) = c.lpom;
    RPOM_CONCENTRATION(2, 2) = c.rpom;
    ALGAE_CONCENTRATION(2, 2, 1) = c.algae;
    CBOD_CONCENTRATION(2, 2, 1) = c.cbod;
    // the bottom area as the sediment operation leaves it in a bottom cell 1 m thick
    for (int k = 1; k <= NLAYERS; ++k) BOTTOM_AREA_PER_VOLUME(k, 2) = k == 2 ? 1.0 : 0.0;
    VARIABLE_SEDIMENT_DECAY_RATE();
    EXPECT_NEAR(CELL_SEDIMENT_DECAY_RATE(2, 2) * DAY, c.rate, 1e-14);
  }
}

// An empty cell of rate 0 that fills from the water (no decay, no burial):
// the sediment's own rate weighs with the sediment as the step found it, so
// that a cell that receives matter of one rate carries that rate from the
// first input on, and two rates settling together give their input-weighted
// mean. Weighted by the sediment after the step, the step's own input counted
// twice, and the rate after n equal inputs was n/(n+1) x kl.
TEST(Sediments, VariableDecayRateOfACellFillingFromEmpty) {
  struct Case {
    const char* what;
    double lpom, rpom;
  };
  const double kl = 0.2 / DAY, kr = 0.02 / DAY;
  for (const Case& c : std::vector<Case>{{"LPOM alone", 1.5, 0.0}, {"LPOM and RPOM together", 1.5, 0.5}}) {
    SCOPED_TRACE(c.what);
    KineticsBranch branch(1, 1.0, {5.0});
    POM_SETTLING_RATE(1) = 1.0 / DAY;
    LPOM_DECAY_RATE(1) = kl;
    RPOM_DECAY_RATE(1) = kr;
    LPOM_CONCENTRATION(2, 2) = c.lpom;
    RPOM_CONCENTRATION(2, 2) = c.rpom;
    SED(2, 2) = 0.0;
    CELL_SEDIMENT_DECAY_RATE(2, 2) = 0.0;
    const double mean = (c.lpom * kl + c.rpom * kr) / (c.lpom + c.rpom);
    for (int n = 1; n <= 10; ++n) {
      SEDIMENT_KINETICS();
      VARIABLE_SEDIMENT_DECAY_RATE();
      EXPECT_GT(SED(2, 2), 0.0);
      if (n == 1 || n == 2 || n == 10) {
        EXPECT_NEAR(CELL_SEDIMENT_DECAY_RATE(2, 2), mean, 1e-15 * mean) << "after " << n << " inputs";
      }
    }
  }
}

}  // namespace
}  // namespace tv
