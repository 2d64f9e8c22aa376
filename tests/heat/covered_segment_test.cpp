// Ice shuts off the open-water surface: the stages of the heat-source pass
// run on a hand-set branch as the temperature step runs them, over two
// steps. Segments 2 to 4 of one waterbody (term-by-term balance, detailed
// ice), surface layer 2 over two more layers, 1 m layers 10, 8 and 4 m wide,
// 1000 m long. Segment 3 lies under 0.2 m of ice, segment 4 starts
// supercooled and freezes in the first step, segment 2 stays open.
#include <gtest/gtest.h>

#include <cmath>

#include "common/initial_state.h"
#include "common/model_arrays.h"
#include "common/named_views.h"
#include "common/option_flags.h"
#include "common/run_scalars.h"
#include "common/run_state.h"
#include "heat/branch_ice_cover.h"
#include "heat/sediment_heat_exchange.h"
#include "heat/segment_surface_exchange.h"
#include "heat/short_wave_penetration.h"
#include "heat/waterbody_radiation.h"
#include "setup/grid_fixture.h"

namespace tv {
namespace {

using namespace tv::testing;

class CoveredSegment : public ::testing::Test {
 protected:
  CoveredSegment() : arrays_(tuple()) {
    WATER_RHO_CP = 1000.0 * 4186.0;
    ICE_RHO_CP = 916.0 * 4186.0;
    ICE_RHO_LATENT_HEAT = 916.0 * 333507.0;
    ICE_WORK_1 = ICE_WORK_2 = ICE_WORK_3 = 0.0;
    WINTER_SEASON = false;
    JW = 1;
    KT = 2;
    BRANCH_INDEX = 1;
    CUS(1) = CURRENT_UPSTREAM_SEGMENT = 2;
    CURRENT_DOWNSTREAM_SEGMENT = 4;
    DLT = 600.0;
    TERM(1) = true;
    ICE_COMPUTATION_ON(1) = DETAILED_ICE(1) = true;
    SW_FROM_FILE(1) = true;
    SRON(1) = 300.0;
    TAIR(1) = -5.0;
    TDEW(1) = -8.0;
    CLOUD(1) = 2.0;
    WIND_FUNCTION_A(1) = 9.2;
    WIND_FUNCTION_B(1) = 0.46;
    WIND_FUNCTION_EXPONENT(1) = 2.0;
    SURFACE_ABSORBED_FRACTION(1) = 0.45;
    BOTTOM_SW_HEAT_FRACTION(1) = 0.5;
    SEDIMENT_HEAT_EXCHANGE_COEFFICIENT(1) = 7.0;
    SEDIMENT_TEMPERATURE(1) = 4.0;
    ICE_ALBEDO(1) = 0.25;
    ICE_WATER_HEAT_COEFFICIENT(1) = 10.0;
    ICE_SURFACE_SW_FRACTION(1) = 0.6;
    ICE_SW_EXTINCTION(1) = 0.07;
    ICE_MINIMUM_THICKNESS(1) = 0.05;
    ICE_MAXIMUM_WATER_TEMPERATURE(1) = 4.0;
    const double widths[] = {0.0, 0.0, 10.0, 8.0, 4.0, 0.0};
    for (int i = 1; i <= 5; ++i) {
      SEGMENT_LENGTH(i) = 1000.0;
      SHADE(i) = 1.0;
      WIND_AT_2M(i) = 3.0;
      KBOT(i) = 4;
      KTI(i) = 2;
      for (int k = 1; k <= 5; ++k) {
        BATHYMETRY_WIDTH(k, i) = CELL_WIDTH(k, i) = widths[k];
        H1(k, i) = H2(k, i) = 1.0;
        LAYER_BOTTOM_DEPTH(k, i) = k - 1.0;
        RHO(k, i) = 1000.0;
        EXT(k, i) = 0.45;
        T2(k, i) = 2.0;
      }
    }
    T2(2, 3) = 0.0;
    T2(2, 4) = -0.5;
    ICETH(3) = 0.2;
    ICE_COVERED(3) = true;
    ICE_FREE_FACTOR(3) = 0.0;
  }
  static DimensionTuple tuple() {
    DimensionTuple d;
    d.waterbodies = d.branches = 1;
    d.segments = 5;
    d.layers = 5;
    return d;
  }
  // The heat-source pass of the branch, stage by stage in the temperature
  // step's order, from a cleared HEAT_SOURCE as the end of a step leaves it.
  static void heat_source_pass() {
    for (int i = 1; i <= 5; ++i)
      for (int k = 1; k <= 5; ++k) HEAT_SOURCE(k, i) = 0.0;
    WATERBODY_RADIATION();
    for (I = CURRENT_UPSTREAM_SEGMENT; I <= CURRENT_DOWNSTREAM_SEGMENT; ++I) {
      SEGMENT_SURFACE_EXCHANGE();
      if (!ICE_COVERED(I)) SHORT_WAVE_PENETRATION();
      SEDIMENT_HEAT_EXCHANGE();
    }
    BRANCH_ICE_COVER();
  }
  // The sediment term of cell (k, i), deg C m^3/s.
  static double sediment(int k, int i) {
    const double strip = k == KBOT(i) ? CELL_WIDTH(k, i) : CELL_WIDTH(k, i) - CELL_WIDTH(k + 1, i);
    return 7.0 / WATER_RHO_CP * (4.0 - T2(k, i)) * strip * 1000.0;
  }
  ModelArrays arrays_;
};

TEST_F(CoveredSegment, IceTakesThePlaceOfTheOpenWaterSurface) {
  // First step: the supercooled segment freezes.
  heat_source_pass();
  EXPECT_TRUE(ICE_COVERED(4));
  EXPECT_GT(ICETH(4), 0.005);

  // Second step, from the state the first one left.
  T2(2, 4) = 0.0;
  const double surface = BRANCH_ENERGY_SURFACE(1);
  const double sediment_budget = BRANCH_ENERGY_SEDIMENT(1);
  const double ice_budget = BRANCH_ENERGY_ICE(1);
  heat_source_pass();

  for (int i = 2; i <= 4; ++i) {
    EXPECT_EQ(ICE_COVERED(i), ICETH(i) > 0.0) << i;
    EXPECT_EQ(ICE_FREE_FACTOR(i), ICE_COVERED(i) ? 0.0 : 1.0) << i;
  }
  EXPECT_FALSE(ICE_COVERED(2));
  double ice_heat = 0.0;
  for (int i = 3; i <= 4; ++i) {
    ASSERT_TRUE(ICE_COVERED(i)) << i;
    // No short wave below the ice: the lower cells have their sediment
    // exchange alone.
    for (int k = 3; k <= 4; ++k) EXPECT_EQ(HEAT_SOURCE(k, i), sediment(k, i)) << k << " " << i;
    ice_heat += (HEAT_SOURCE(2, i) - sediment(2, i)) * DLT;
  }
  // The surface cells under ice hold their sediment and ice terms only,
  // and the surface budget has nothing from them.
  EXPECT_NEAR(BRANCH_ENERGY_ICE(1) - ice_budget, ice_heat, 1e-12 * std::fabs(ice_heat));
  EXPECT_GT(ice_heat, 0.0);  // the sun through the ice
  double open_heat = 0.0, sediment_heat = 0.0;
  for (int k = 2; k <= 4; ++k) {
    open_heat += (HEAT_SOURCE(k, 2) - sediment(k, 2)) * DLT;
    for (int i = 2; i <= 4; ++i) sediment_heat += sediment(k, i) * DLT;
  }
  EXPECT_NEAR(BRANCH_ENERGY_SURFACE(1) - surface, open_heat, 1e-12 * std::fabs(open_heat));
  EXPECT_NEAR(BRANCH_ENERGY_SEDIMENT(1) - sediment_budget, sediment_heat, 1e-12 * std::fabs(sediment_heat));
  // The open segment's short wave reached its lower cells.
  EXPECT_GT(HEAT_SOURCE(3, 2), sediment(3, 2));
  EXPECT_GT(HEAT_SOURCE(4, 2), sediment(4, 2));
}

}  // namespace
}  // namespace tv
