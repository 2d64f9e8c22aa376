// The short wave below the surface layer and the sediment heat of a column,
// each stage alone on a hand-set segment: segment 2 of a one-branch
// waterbody, surface layer 2, 1 m layers, 1000 m long, DLT 600 s.
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "common/initial_state.h"
#include "common/model_arrays.h"
#include "common/named_views.h"
#include "common/run_state.h"
#include "heat/sediment_heat_exchange.h"
#include "heat/short_wave_penetration.h"
#include "setup/grid_fixture.h"

namespace tv {
namespace {

using namespace tv::testing;

class ColumnHeat : public ::testing::Test {
 protected:
  ColumnHeat() : arrays_(tuple()) {
    WATER_RHO_CP = 1000.0 * 4186.0;
    JW = 1;
    KT = 2;
    BRANCH_INDEX = 1;
    I = 2;
    DLT = 600.0;
    SEGMENT_LENGTH(2) = 1000.0;
    SHADE(2) = 1.0;
    for (int k = 1; k <= 8; ++k) {
      H1(k, 2) = 1.0;
      LAYER_BOTTOM_DEPTH(k, 2) = k - 1.0;
    }
  }
  static DimensionTuple tuple() {
    DimensionTuple d;
    d.waterbodies = d.branches = 1;
    d.segments = 3;
    d.layers = 8;
    return d;
  }
  // Widths of layers 2.. of segment 2 (the bathymetry and the working width
  // alike, the layer below the last one 0), its bottom layer, and the
  // working width of the surface layer when the surface lies in another
  // layer than KT.
  static void column(const std::vector<double>& widths, double surface_width = 0.0) {
    for (int k = 1; k <= 8; ++k) BATHYMETRY_WIDTH(k, 2) = CELL_WIDTH(k, 2) = 0.0;
    for (std::size_t n = 0; n < widths.size(); ++n)
      BATHYMETRY_WIDTH(static_cast<int>(n) + 2, 2) = CELL_WIDTH(static_cast<int>(n) + 2, 2) = widths[n];
    if (surface_width > 0.0) CELL_WIDTH(2, 2) = surface_width;
    KBOT(2) = static_cast<int>(widths.size()) + 1;
  }
  static void extinction(const std::vector<double>& ext) {
    for (std::size_t n = 0; n < ext.size(); ++n) EXT(static_cast<int>(n) + 2, 2) = ext[n];
  }
  // The whole short wave in the surface cell, as the surface exchange leaves
  // it, and booked in the branch budget.
  static void surface_input(double sron) {
    SRON(1) = sron;
    for (int k = 1; k <= 8; ++k) HEAT_SOURCE(k, 2) = 0.0;
    HEAT_SOURCE(2, 2) = sron * SHADE(2) / WATER_RHO_CP * CELL_WIDTH(2, 2) * SEGMENT_LENGTH(2);
    BRANCH_ENERGY_SURFACE(1) = HEAT_SOURCE(2, 2) * DLT;
  }
  // A cell's heat source as a flux over the surface area, W/m^2.
  static double flux(int k) { return HEAT_SOURCE(k, 2) * WATER_RHO_CP / (CELL_WIDTH(2, 2) * SEGMENT_LENGTH(2)); }
  static double column_total() {
    double s = 0.0;
    for (int k = 1; k <= 8; ++k) s += HEAT_SOURCE(k, 2);
    return s;
  }
  ModelArrays arrays_;
};

TEST_F(ColumnHeat, FullBottomReturnKeepsAllTheShortWave) {
  struct Case {
    std::vector<double> widths, ext;
    double surface_width;
    const char* what;
  } cases[] = {
      {{10, 10, 10, 10, 10}, {0.5, 0.5, 0.5, 0.5, 0.5}, 0.0, "rectangular"},
      {{20, 16, 10, 4, 2}, {0.3, 1.2, 0.05, 2.0, 0.7}, 0.0, "narrowing"},
      {{8, 12, 6, 9, 3}, {0.1, 0.1, 3.0, 0.2, 0.4}, 0.0, "widening and narrowing"},
      {{12, 10, 7}, {0.8, 0.0, 0.0}, 14.0, "surface in the layer above, clear water below"},
      {{10}, {0.5}, 0.0, "one layer"},
  };
  SURFACE_ABSORBED_FRACTION(1) = 0.45;
  BOTTOM_SW_HEAT_FRACTION(1) = 1.0;
  for (const auto& c : cases) {
    column(c.widths, c.surface_width);
    extinction(c.ext);
    surface_input(400.0);
    const double total = column_total();
    const double budget = BRANCH_ENERGY_SURFACE(1);
    SHORT_WAVE_PENETRATION();
    EXPECT_NEAR(column_total(), total, 1e-14 * total) << c.what;
    EXPECT_NEAR(BRANCH_ENERGY_SURFACE(1), budget, 1e-14 * budget) << c.what;
    EXPECT_NEAR(BRANCH_ENERGY_SURFACE(1), column_total() * DLT, 1e-14 * budget) << c.what;
    if (c.widths.size() > 1) {
      EXPECT_LT(HEAT_SOURCE(2, 2), total) << c.what;
    }
  }
}

TEST_F(ColumnHeat, RectangularColumnWithoutBottomReturn) {
  // 400 W/m^2 at the surface, 0.45 of it absorbed in the surface layer,
  // EXT 0.5 /m in 5 m of 1 m layers: 220 e^-0.5 leaves the surface layer,
  // the next layer absorbs that times 1 - e^-0.5, and 220 e^-2.5 leaves
  // through the bottom.
  column({10, 10, 10, 10, 10});
  extinction({0.5, 0.5, 0.5, 0.5, 0.5});
  SURFACE_ABSORBED_FRACTION(1) = 0.45;
  BOTTOM_SW_HEAT_FRACTION(1) = 0.0;
  surface_input(400.0);
  const double input = BRANCH_ENERGY_SURFACE(1);
  SHORT_WAVE_PENETRATION();

  EXPECT_NEAR(400.0 - flux(2), 133.437, 5e-4);
  EXPECT_NEAR(flux(3), 52.503, 5e-4);
  const double through_bottom = 400.0 - (flux(2) + flux(3) + flux(4) + flux(5) + flux(6));
  EXPECT_NEAR(through_bottom, 18.059, 5e-4);
  // Each layer absorbs e^-0.5 times what the one above absorbed.
  for (int k = 4; k <= 6; ++k) EXPECT_NEAR(flux(k) / flux(k - 1), std::exp(-0.5), 1e-13) << k;
  // The lost part is in no budget: the budget is the column's heat, lower
  // than the input by exactly what left through the bottom.
  EXPECT_NEAR(BRANCH_ENERGY_SURFACE(1), column_total() * DLT, 1e-14 * input);
  const double lost = 220.0 * std::exp(-2.5) / WATER_RHO_CP * 10.0 * 1000.0 * DLT;
  EXPECT_NEAR(input - BRANCH_ENERGY_SURFACE(1), lost, 1e-12 * input);
  EXPECT_EQ(HEAT_SOURCE(7, 2), 0.0);
}

TEST_F(ColumnHeat, ClearWaterBelowTheSurfaceGivesOnlyTheBottomReturn) {
  // Nothing is absorbed below the surface layer: each cell gets f times the
  // part of the beam that its own bottom strip intercepts.
  column({20, 16, 10, 4, 2});
  extinction({0.5, 0.0, 0.0, 0.0, 0.0});
  SURFACE_ABSORBED_FRACTION(1) = 0.45;
  BOTTOM_SW_HEAT_FRACTION(1) = 0.5;
  surface_input(400.0);
  SHORT_WAVE_PENETRATION();
  const double leaving = 220.0 * std::exp(-0.5);  // W/m^2 of the surface width
  const double widths[] = {0, 0, 20, 16, 10, 4, 2, 0};
  for (int k = 3; k <= 6; ++k)
    EXPECT_NEAR(flux(k), leaving * (widths[k] - widths[k + 1]) / 20.0 * 0.5, 1e-12) << k;
  EXPECT_NEAR(flux(2), 400.0 - leaving + leaving * (20.0 - 16.0) / 20.0 * 0.5, 1e-12);
  // The last cell: all that still travels meets the bottom.
  EXPECT_NEAR(flux(6), leaving * 2.0 / 20.0 * 0.5, 1e-12);
  EXPECT_EQ(SW_ABSORBED, 0.0);
}

TEST_F(ColumnHeat, OneLayerColumnLosesThePenetratingPartAndRegainsItsShare) {
  column({10});
  extinction({0.5});
  SURFACE_ABSORBED_FRACTION(1) = 0.45;
  for (double f : {0.0, 0.3, 1.0}) {
    BOTTOM_SW_HEAT_FRACTION(1) = f;
    surface_input(400.0);
    HEAT_SOURCE(3, 2) = 7.0;  // the cell below the bottom is not touched
    SHORT_WAVE_PENETRATION();
    EXPECT_NEAR(flux(2), 400.0 - (1.0 - f) * 220.0 * std::exp(-0.5), 1e-12) << f;
    EXPECT_EQ(HEAT_SOURCE(3, 2), 7.0) << f;
    EXPECT_NEAR(BRANCH_ENERGY_SURFACE(1), HEAT_SOURCE(2, 2) * DLT, 1e-14 * BRANCH_ENERGY_SURFACE(1)) << f;
  }
}

TEST_F(ColumnHeat, SedimentStripsAddUpToTheSurfaceWidth) {
  // 10 deg C water over 12 deg C sediment at 7 W/m^2/deg C: 14 W/m^2 over
  // the column's 20 m plan width, shared by the bottom strips 4, 6, 6 and
  // 4 m; a cell narrower than the one below it exchanges with the opposite
  // sign, and the column still gets its 14 W/m^2.
  struct Case {
    std::vector<double> widths, strips;
  } cases[] = {{{20, 16, 10, 4}, {4, 6, 6, 4}}, {{20, 24, 10, 4}, {-4, 14, 6, 4}}};
  SEDIMENT_HEAT_EXCHANGE_COEFFICIENT(1) = 7.0;
  SEDIMENT_TEMPERATURE(1) = 12.0;
  for (const auto& c : cases) {
    column(c.widths);
    for (int k = 1; k <= 8; ++k) {
      T2(k, 2) = 10.0;
      HEAT_SOURCE(k, 2) = 0.0;
    }
    BRANCH_ENERGY_SEDIMENT(1) = 0.0;
    SEDIMENT_HEAT_EXCHANGE();
    for (int k = 2; k <= 5; ++k) {
      const double strip = c.strips[static_cast<std::size_t>(k - 2)];
      EXPECT_NEAR(HEAT_SOURCE(k, 2) * WATER_RHO_CP / 1000.0, 7.0 * 2.0 * strip, 1e-12) << k;
    }
    EXPECT_NEAR(column_total() * WATER_RHO_CP / (20.0 * 1000.0), 14.0, 1e-12);
    EXPECT_NEAR(BRANCH_ENERGY_SEDIMENT(1), column_total() * DLT, 1e-14 * BRANCH_ENERGY_SEDIMENT(1));
    EXPECT_EQ(HEAT_SOURCE(1, 2), 0.0);
    EXPECT_EQ(HEAT_SOURCE(6, 2), 0.0);
  }
}

}  // namespace
}  // namespace tv
