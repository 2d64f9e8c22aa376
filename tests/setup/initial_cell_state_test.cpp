// The start state after the initial fields: macrophyte columns, balances,
// ice, turbulence seed and barriers, horizontal diffusivity, pressure ratio.
// One level branch (segments 2-4) of six layers of 1 m on a floor at 0 m,
// widths 20, 16, 10, 8 in layers 2-5; the surface 0.1 m above the top of
// layer 3 (0.09 m at segment 3), so the surface layer is 3 and KTI is 2.
#include <gtest/gtest.h>

#include <cmath>

#include "common/named_views.h"
#include "grid_fixture.h"
#include "setup/initial_conditions.h"
#include "setup/initial_geometry.h"

namespace tv {
namespace {

using namespace tv::testing;

class CellStartState : public ::testing::Test {
 protected:
  CellStartState() : arrays_(tuple()) {}
  static DimensionTuple tuple() {
    DimensionTuple d;
    d.waterbodies = d.branches = 1;
    d.segments = 5;
    d.layers = 6;
    d.macrophyte = 1;
    d.barrier_ranges = 2;
    d.datesmax = 1;
    return d;
  }
  void build(int up_head = 0, int down_head = 0) {
    waterbody(1, 1, 1, 0.0, 1);
    branch(1, 2, 4, 0.0, up_head, down_head);
    layer_heights(1, {1, 1, 1, 1, 1, 1});
    for (int i = 1; i <= 5; ++i) segment(i, 100.0, 3.1, {0, 20, 16, 10, 8, 0});
    ELWS(3) = 3.09;
    finish_bathymetry();
    INITIAL_GEOMETRY();
    JW = 1;
    KT = WATERBODY_SURFACE_LAYER(1);
  }
  ModelArrays arrays_;
};

TEST_F(CellStartState, MacrophyteColumnsStartWhereTheWaterIsDeepEnough) {
  build();
  ASSERT_EQ(KT, 3);
  ASSERT_EQ(KTI(2), 2);
  MACROPHYTE_GROUP_ON(1, 1) = true;
  MACROPHYTE_INITIAL_CONCENTRATION(1, 1) = 2.0;
  INITIAL_WATERBODY_STATE();
  // 0.1 m above the bottom of layer 2: the columns start there; 0.09 m: one lower.
  EXPECT_TRUE(MACROPHYTE_COLUMN_AT_SURFACE(2));
  EXPECT_FALSE(MACROPHYTE_COLUMN_AT_SURFACE(3));
  // The column rooted in layer 2, above the surface layer, starts in cell 3.
  EXPECT_EQ(MACROPHYTE_COLUMN_CONCENTRATION(2, 3, 2, 1), 2.0);
  EXPECT_EQ(MACROPHYTE_COLUMN_CONCENTRATION(2, 3, 3, 1), 0.0);
  // Bottom strips 4, 6, 2, 8 m in layers 2-5; water 0.1 m and 1.1 m above
  // the bottoms of layers 2 and 3.
  const double s1 = 2.0 * 4 * 0.1 + 2.0 * 6 * 0.1 + 2.0 * 6 * 1.1;
  const double s2 = (4 + 6 + 2 + 8) * 0.1 + (6 + 2 + 8) * 1.1;
  EXPECT_NEAR(MAC(3, 2, 1), s1 / s2, 1e-15);
  EXPECT_NEAR(MAC(4, 2, 1), 2.0 * 2 / 10, 1e-15);
  EXPECT_EQ(MAC(5, 2, 1), 2.0);
  EXPECT_EQ(MACROPHYTE_CONCENTRATION_SAVED(3, 2, 1), MAC(3, 2, 1));
  // The branch's macrophyte mass is the sum of its column masses.
  double mass = 0.0;
  for (int i = 2; i <= 4; ++i)
    for (int k = 1; k <= 6; ++k)
      for (int j = 1; j <= 6; ++j) mass += MACROPHYTE_COLUMN_MASS(j, k, i, 1);
  EXPECT_NEAR(MACMBRT(1, 1), mass, 1e-12 * mass);
  EXPECT_NEAR(MACROPHYTE_COLUMN_MASS(2, 3, 2, 1), 2.0 * (3.1 - 3.0) * 4 * 100.0, 1e-12);
}

TEST_F(CellStartState, MacrophyteCellWithoutBottomStripsStartsAtZero) {
  build();
  MACROPHYTE_GROUP_ON(1, 1) = true;
  MACROPHYTE_INITIAL_CONCENTRATION(1, 1) = 2.0;
  CELL_BOTTOM_WIDTH.fill(0.0);
  BATHYMETRY_WIDTH(4, 2) = 0.0;
  INITIAL_WATERBODY_STATE();
  EXPECT_EQ(MAC(3, 2, 1), 0.0);
  EXPECT_EQ(MAC(4, 2, 1), 0.0);
}

TEST_F(CellStartState, BalancesAndIce) {
  build();
  ENERGY_BALANCE_ON(1) = true;
  NACTIVE_CONSTITUENTS = 1;
  ACTIVE_CONSTITUENT_LIST(1) = PO4_INDEX;
  ICE_COMPUTATION_ON(1) = true;
  INITIAL_ICE_THICKNESS(1) = 0.2;
  double volume = 0.0;
  for (int i = 2; i <= 4; ++i)
    for (int k = 3; k <= 5; ++k) {
      T2(k, i) = 10.0;
      CONSTITUENT_CONCENTRATION(k, i, PO4_INDEX) = 0.5;
      volume += SEGMENT_LENGTH(i) * CELL_AREA(k, i);
    }
  INITIAL_WATERBODY_STATE();
  EXPECT_NEAR(BRANCH_ENERGY_INITIAL(1), 10.0 * volume, 1e-12 * volume);
  EXPECT_NEAR(CMBRT(PO4_INDEX, 1), 0.5 * volume, 1e-12 * volume);
  for (int i = 2; i <= 4; ++i) {
    EXPECT_EQ(ICETH(i), 0.2);
    EXPECT_TRUE(ICE_COVERED(i));
  }
  EXPECT_FALSE(ICE_COVERED(1));
}

TEST_F(CellStartState, TurbulenceSeedCoversTheFacesThatCarryFlow) {
  for (bool heads : {false, true}) {
    SCOPED_TRACE(heads ? "head boundaries at both ends" : "flow boundaries");
    ModelArrays arrays(tuple());
    build(heads ? -1 : 0, heads ? -1 : 0);
    INITIAL_WATERBODY_STATE();
    for (int i = 1; i <= 5; ++i) {
      const bool seeded = heads ? i <= 4 : (i == 2 || i == 3);
      for (int k = 1; k <= 6; ++k) {
        const bool cell = seeded && k >= 3 && k <= KBOT(i) - 1;
        EXPECT_EQ(VERTICAL_EDDY_VISCOSITY(k, i), cell ? 1.4e-6 : 0.0) << i << " " << k;
        EXPECT_EQ(TURBULENT_KINETIC_ENERGY(k, i, 1), cell ? 1.25e-7 : 0.0);
        EXPECT_EQ(TURBULENT_KINETIC_ENERGY(k, i, 2), cell ? 1.0e-9 : 0.0);
        EXPECT_EQ(TURBULENT_KINETIC_ENERGY(k, i, 3), TURBULENT_KINETIC_ENERGY(k, i, 1));
      }
    }
  }
}

TEST_F(CellStartState, BarriersCloseMixingAndDiffusion) {
  build();
  BARRIERS_PRESENT = true;
  BARRIER_SEGMENT(1) = 2;
  BARRIER_TOP_LAYER(1) = 1;  // above the surface layer: from the surface layer
  BARRIER_BOTTOM_LAYER(1) = 4;
  BARRIER_SEGMENT(2) = 3;
  BARRIER_TOP_LAYER(2) = 5;  // from the layer above
  BARRIER_BOTTOM_LAYER(2) = 4;
  BARRIER_CELL(4, 2) = true;
  HORIZONTAL_EDDY_DIFFUSIVITY(1) = 1.5;
  INITIAL_WATERBODY_STATE();
  INITIAL_HORIZONTAL_DIFFUSIVITY();
  EXPECT_EQ(VERTICAL_EDDY_VISCOSITY(3, 2), 0.0);
  EXPECT_EQ(VERTICAL_EDDY_VISCOSITY(4, 2), 0.0);
  EXPECT_EQ(VERTICAL_EDDY_VISCOSITY(3, 3), 1.4e-6);
  EXPECT_EQ(VERTICAL_EDDY_VISCOSITY(4, 3), 0.0);
  // Faces of segments 2-3 (the last segment's face excluded), layers 3..FACE_BOTTOM_LAYER.
  EXPECT_EQ(HORIZONTAL_DIFFUSIVITY(3, 2), 1.5);
  EXPECT_EQ(HORIZONTAL_DIFFUSIVITY(4, 2), 0.0);
  EXPECT_EQ(HORIZONTAL_DIFFUSIVITY(5, 3), 1.5);
  EXPECT_EQ(HORIZONTAL_DIFFUSIVITY(3, 4), 0.0);
  EXPECT_EQ(HORIZONTAL_DIFFUSIVITY(2, 2), 0.0);
}

TEST_F(CellStartState, PressureRatioFromTheSurfaceElevation) {
  build();
  ELWS(1) = 0.0;
  ELWS(2) = 1000.0;
  CONSTITUENTS_ON = false;
  INITIAL_PRESSURE_RATIO();
  EXPECT_EQ(PRESSURE_RATIO(1), 0.0);
  CONSTITUENTS_ON = true;
  INITIAL_PRESSURE_RATIO();
  EXPECT_EQ(PRESSURE_RATIO(1), 1.0);
  EXPECT_NEAR(PRESSURE_RATIO(2), std::pow(1.0 - 1.0 / 44.3, 5.25), 1e-15);
}

}  // namespace
}  // namespace tv
