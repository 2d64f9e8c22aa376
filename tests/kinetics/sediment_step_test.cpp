// The sediment compartment through the constituent step, in still water: a
// one-layer basin passes its settling organic matter into the sediment step by
// step, so that after one day of 60 s steps the water keeps (1 - 60/86400)^1440
// of it and the sediment holds the rest; a closed column whose sides narrow
// downwards keeps every gram of organic matter and of its phosphorus, nitrogen
// and carbon between water and sediment, and a column of equal widths passes
// all of it to its bottom cell; the decay rate follows the settled material
// only while the variable decay is on.
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "constituent_fixture.h"
#include "kinetics/constituent_step.h"

namespace tv {
namespace {

using namespace tv::testing;

constexpr double DAY = 86400.0;

// Segment 2 of a one-segment basin with the widths of its water layers from
// the top; the cells above the surface and below the floor stay empty.
void shape_column(const std::vector<double>& widths, double dz, double dx) {
  const int i = 2;
  for (std::size_t n = 0; n < widths.size(); ++n) {
    const int k = 2 + static_cast<int>(n);
    const double w = widths[n];
    CELL_WIDTH(k, i) = w;
    CELL_AREA(k, i) = CELL_AREA_NEW(k, i) = FULL_CELL_AREA(k, i) = BHR(k, i) = FACE_AREA(k, i) = w * dz;
    CELL_VOLUME(k, i) = w * dz * dx;
    LAYER_BOTTOM_WIDTH(k, i) = n + 1 < widths.size() ? std::min(w, widths[n + 1]) : 0.0;
  }
}

// Sets state variable v to `value` in the water cells of every segment, 0
// above the surface and below the floor.
void water(int v, double value) {
  Basin::fill(v, [value](int k, int i) { return k >= 2 && k <= KBOT(i) ? value : 0.0; });
}

void step() {
  Basin::temperature_columns();
  CONSTITUENT_STEP();
  Basin::advance();
}

// A rectangular basin 1 m deep of one layer at rest, LPOM 1 g/m^3 settling at
// 1 m/day, nothing decaying or buried: each 60 s step moves 60/86400 of what
// the water holds into the sediment.
TEST(SedimentStep, OneLayerBasinSettlesIntoTheSediment) {
  for (const char* variable : {"      ON", "     OFF"}) {
    SCOPED_TRACE(std::string("variable decay '") + variable + "'");
    Basin basin({.active = {1}, .layers = 1, .generic = 0}, 100.0, 1.0, 10.0);
    shape_column({10.0}, 1.0, 100.0);
    Basin::activate({LPOM_INDEX});
    water(LPOM_INDEX, 1.0);
    SEDIMENT_ON(1) = true;
    SEDIMENT_OXYGEN_DEMAND_DECAY_SWITCH(1) = variable;
    POM_SETTLING_RATE(1) = 1.0 / DAY;
    CELL_SEDIMENT_DECAY_RATE(2, 2) = 0.08 / DAY;  // the initial rate; LPOM itself has rate 0
    Basin::weights();
    for (int n = 1; n <= 1440; ++n) step();
    const double water_share = std::pow(1.0 - 60.0 / DAY, 1440);
    EXPECT_NEAR(LPOM_CONCENTRATION(2, 2), water_share, 1e-9);
    EXPECT_NEAR(SED(2, 2), 1.0 - water_share, 1e-9);
    EXPECT_NEAR(LPOM_CONCENTRATION(2, 2), 0.367752, 5e-7);
    EXPECT_NEAR(SED(2, 2), 0.632248, 5e-7);
    EXPECT_NEAR(LPOM_CONCENTRATION(2, 2) + SED(2, 2), 1.0, 1e-13);
    // only with the variable decay on the rate follows what settles: the
    // sediment, empty at the start, holds settled LPOM of rate 0 alone
    if (variable[6] == 'O' && variable[7] == 'N') {
      EXPECT_EQ(CELL_SEDIMENT_DECAY_RATE(2, 2), 0.0);
    } else {
      EXPECT_EQ(CELL_SEDIMENT_DECAY_RATE(2, 2), 0.08 / DAY);
    }
  }
}

struct ColumnTotals {
  double om = 0.0, p = 0.0, n = 0.0;
};

ColumnTotals column_totals() {
  ColumnTotals t;
  const int i = 2;
  for (int k = 2; k <= KBOT(i); ++k) {
    const double v = CELL_AREA(k, i) * SEGMENT_LENGTH(i);
    t.om += v * (LPOM_CONCENTRATION(k, i) + RPOM_CONCENTRATION(k, i) + SED(k, i));
    t.p += v * (LPOM_P_CONCENTRATION(k, i) + RPOM_P_CONCENTRATION(k, i) + SEDP(k, i));
    t.n += v * (LPOM_N_CONCENTRATION(k, i) + RPOM_N_CONCENTRATION(k, i) + SEDN(k, i));
  }
  return t;
}

// The phosphorus and nitrogen content of each particulate pool, as the cell
// pass of the kinetic rates leaves it for the pools' settling.
void pool_ratios() {
  for (int k = 2; k <= KBOT(2); ++k) {
    LPOM_P_RATIO(k, 2) = LPOM_P_CONCENTRATION(k, 2) / LPOM_CONCENTRATION(k, 2);
    RPOM_P_RATIO(k, 2) = RPOM_P_CONCENTRATION(k, 2) / RPOM_CONCENTRATION(k, 2);
    LPOM_N_RATIO(k, 2) = LPOM_N_CONCENTRATION(k, 2) / LPOM_CONCENTRATION(k, 2);
    RPOM_N_RATIO(k, 2) = RPOM_N_CONCENTRATION(k, 2) / RPOM_CONCENTRATION(k, 2);
  }
}

// A still closed column of five layers, LPOM and RPOM with their phosphorus
// and nitrogen settling at 2 m/day, no decay, burial or down-slope movement,
// the kinetics due in every step. What leaves a cell either enters the cell
// below or lands on the shelf beside it, so the column keeps its mass to
// round-off; the sediment carbon stays the carbon share of the sediment.
TEST(SedimentStep, ClosedColumnKeepsItsOrganicMatter) {
  struct Case {
    const char* what;
    std::vector<double> widths;
  };
  for (const Case& c : {Case{"narrowing downwards", {40.0, 31.0, 22.0, 12.0, 5.0}},
                        Case{"of equal widths", {20.0, 20.0, 20.0, 20.0, 20.0}}}) {
    SCOPED_TRACE(c.what);
    Basin basin({.active = {1}, .layers = 5, .generic = 0}, 250.0, 1.5, 10.0);
    shape_column(c.widths, 1.5, 250.0);
    Basin::activate({LPOM_INDEX, RPOM_INDEX, LPOM_P_INDEX, RPOM_P_INDEX, LPOM_N_INDEX, RPOM_N_INDEX});
    water(LPOM_INDEX, 2.0);
    water(RPOM_INDEX, 3.0);
    water(LPOM_P_INDEX, 0.02);
    water(RPOM_P_INDEX, 0.015);
    water(LPOM_N_INDEX, 0.16);
    water(RPOM_N_INDEX, 0.2);
    SEDIMENT_ON(1) = true;
    POM_SETTLING_RATE(1) = 2.0 / DAY;
    ORGANIC_C_FRACTION(1) = 0.45;
    KINETICS_INTERVAL = 1;
    Basin::weights();
    const ColumnTotals start = column_totals();
    double worst_om = 0.0, worst_p = 0.0, worst_n = 0.0;
    for (int n = 1; n <= 600; ++n) {
      pool_ratios();
      step();
      const ColumnTotals now = column_totals();
      worst_om = std::max(worst_om, std::fabs(now.om - start.om) / start.om);
      worst_p = std::max(worst_p, std::fabs(now.p - start.p) / start.p);
      worst_n = std::max(worst_n, std::fabs(now.n - start.n) / start.n);
    }
    EXPECT_LT(worst_om, 1e-12);
    EXPECT_LT(worst_p, 1e-12);
    EXPECT_LT(worst_n, 1e-12);
    double settled = 0.0;
    for (int k = 2; k <= 6; ++k) {
      settled += SED(k, 2) * CELL_VOLUME(k, 2);
      EXPECT_NEAR(SEDC(k, 2), 0.45 * SED(k, 2), 1e-13 * SED(k, 2));
      if (c.widths[0] == c.widths[4] && k < 6) {
        EXPECT_EQ(SED(k, 2), 0.0);
        EXPECT_EQ(SEDP(k, 2), 0.0);
        EXPECT_EQ(SEDN(k, 2), 0.0);
      } else {
        EXPECT_GT(SED(k, 2), 0.0);
      }
    }
    EXPECT_GT(settled, 0.05 * start.om);  // a good part of it has settled
  }
}

}  // namespace
}  // namespace tv
