// The new velocities of a branch on small hand-built grids: continuity of
// every cell and segment after the continuity correction, still water, the
// implicit vertical viscosity of a face, a continued branch, and the
// placement of the upstream inflow by density and by area.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

#include "branch_fixture.h"
#include "hydrodynamics/new_velocities.h"
#include "hydrodynamics/water_surface_solve.h"
#include "hydrodynamics/waterbody_loops.h"
#include "numerics/surface_layer_update.h"
#include "numerics/water_density.h"

namespace tv {
namespace {

using namespace tv::testing;

// The face sums of the water-surface equation as the first loop forms them.
void area_density_sums() {
  for (int i = 1; i <= NSEGMENTS; ++i) Z_EQ_AREA_DENSITY_SUM(i) = 0.0;
  for (int i = CUS(1); i <= BRANCH_DOWN_SEGMENT(1) - 1; ++i)
    for (int k = KT; k <= FACE_BOTTOM_LAYER(i); ++k)
      Z_EQ_AREA_DENSITY_SUM(i) += CELL_AREA(k, i + 1) / RHO(k, i + 1) + CELL_AREA(k, i) / RHO(k, i);
}

// Flow through face i over layers KT..kb, m^3/s.
double face_flow(int i, int kb) {
  double q = 0.0;
  for (int k = KT; k <= kb; ++k) q += U(k, i) * BHR(k, i);
  return q;
}

// Eight layers (top of layer k at 108 - k), segments 2-5 down to layer 7
// except segment 4 (layer 6), the surface at 104.5 m above the surface layer
// 4; an inflow, sources, a structure outflow, a barrier cell and momentum
// terms that vary from cell to cell.
TEST(NewVelocities, EveryCellAndSegmentKeepsContinuity) {
  ModelArrays arrays(branch_tuple(6, 8));
  build_branch(4, 104.5, [](int i) {
    return i == 4 ? std::vector<double>{0, 30, 30, 25, 20, 15, 0, 0} : std::vector<double>{0, 30, 30, 25, 20, 15, 10, 0};
  });
  ASSERT_EQ(KT, 4);
  DLT = 60.0;
  QIN(1) = 30.0;
  for (int i = 1; i <= 5; ++i) {
    for (int k = KT; k <= FACE_BOTTOM_LAYER(i); ++k) {
      U(k, i) = 0.3 + 0.02 * k - 0.03 * i;
      BOTTOM_FRICTION_TERM(k, i) = 1e-3 * k;
      SHEAR_STRESS_TERM(k, i) = 2e-3 / k;
      HORIZONTAL_ADVECTION_TERM(k, i) = 1e-3 * (i - 3);
      HORIZONTAL_DIFFUSION_TERM(k, i) = 5e-4 * i;
      VERTICAL_ADVECTION_TERM(k, i) = 2e-4 * (k - 5);
      GRAVITY_SLOPE_TERM(k, i) = 1e-4;
    }
    Z_EQ_MOMENTUM_SUM(i) = 0.01 * i;
    Z_EQ_RHS(i) = 2.0 - i;
  }
  for (int k = KT; k <= KBOT(5); ++k) QOUT(k, 1) = 4.0;
  CELL_SOURCE_FLOW(5, 3) = 2.0;
  CELL_SOURCE_FLOW(KT, 4) = -1.0;
  BARRIER_CELL(5, 3) = true;
  area_density_sums();

  WATERBODY_LOOP_2();

  // every cell below the surface: the net flow out through its faces is its source
  for (int i = 2; i <= 5; ++i)
    for (int k = KT + 1; k <= KBOT(i); ++k) {
      const double out = (FULL_FACE_AREA(k, i) * U(k, i) - FULL_FACE_AREA(k, i - 1) * U(k, i - 1)) +
                         SEGMENT_LENGTH(i) * (W(k, i) * LAYER_BOTTOM_WIDTH(k, i) - W(k - 1, i) * LAYER_BOTTOM_WIDTH(k - 1, i));
      EXPECT_NEAR(out, CELL_SOURCE_FLOW(k, i), 1e-12) << "cell " << k << ", " << i;
    }
  // every segment whose two faces the correction fixes: the net outflow is
  // its sources less the rise of its surface
  EXPECT_NEAR(face_flow(1, KBOT(2)), 30.0, 1e-12);
  for (int i = 2; i <= 4; ++i) {
    double sources = 0.0;
    for (int k = KT; k <= KBOT(i); ++k) sources += CELL_SOURCE_FLOW(k, i);
    const double rise = (CELL_AREA_NEW(KT, i) - CELL_AREA(KT, i)) * SEGMENT_LENGTH(i) / DLT;
    const int kb_up = i == 2 ? KBOT(2) : FACE_BOTTOM_LAYER(i - 1);
    EXPECT_NEAR(face_flow(i, FACE_BOTTOM_LAYER(i)) - face_flow(i - 1, kb_up), sources - rise, 1e-11) << "segment " << i;
  }
  EXPECT_EQ(U(5, 3), 0.0) << "a barrier cell carries no flow";
  EXPECT_NEAR(face_flow(5, KBOT(5)), 4.0 * (KBOT(5) - KT + 1), 1e-12) << "the structure outflow";
  EXPECT_EQ(LOOP_FIRST_SEGMENT, 2);
  EXPECT_EQ(LOOP_LAST_SEGMENT, 5);
}

TEST(NewVelocities, StillWaterStaysStill) {
  ModelArrays arrays(branch_tuple(6, 8));
  build_branch(4, 104.5, {0, 30, 30, 25, 20, 15, 10, 0});
  DLT = 300.0;
  area_density_sums();
  const double z0 = Z(3);
  WATERBODY_LOOP_2();
  for (int i = 1; i <= 6; ++i) {
    EXPECT_NEAR(Z(i), z0, 1e-15) << i;
    EXPECT_NEAR(H1(KT, i), H2(KT, i), 1e-15) << i;
    for (int k = KT; k <= KBOT(i); ++k) {
      EXPECT_NEAR(U(k, i), 0.0, 1e-15) << k << ", " << i;
      EXPECT_NEAR(W(k, i), 0.0, 1e-15) << k << ", " << i;
    }
  }
}

// Ten layers of 20 m width, the surface at the top of layer 4, bottom layer
// 8; the one interior face 2 carries a sheared flow equal to the inflow, with
// no viscosity at the surface and at the bottom, so that the vertical
// viscosity only moves momentum between the layers.
TEST(NewVelocities, ImplicitViscosityMixesTheFaceAndKeepsItsFlow) {
  ModelArrays arrays(branch_tuple(4, 10));
  build_branch(2, 106.0, {0, 20, 20, 20, 20, 20, 20, 20, 0, 0});
  ASSERT_EQ(KT, 4);
  ASSERT_EQ(FACE_BOTTOM_LAYER(2), 8);
  struct Case {
    bool implicit;
    double viscosity, dlt;
    double spread;  // largest spread of the velocities over the face, m/s (0.4 at the start)
    const char* what;
  } cases[] = {
      {false, 1.0, 60.0, 0.0, "explicit: the face keeps its profile"},
      {true, 1e-3, 60.0, 0.399, "weak mixing smooths the profile"},
      {true, 10.0, 1000.0, 1e-3, "strong mixing makes it uniform"},
  };
  for (const Case& c : cases) {
    IMPLICIT_VERTICAL_VISCOSITY(1) = c.implicit;
    DLT = c.dlt;
    double qin = 0.0;
    for (int k = KT; k <= 8; ++k) {
      U(k, 2) = 0.5 - 0.1 * (k - KT);
      qin += U(k, 2) * FACE_AREA(k, 2);
      VERTICAL_EDDY_VISCOSITY(k, 2) = k < 8 ? c.viscosity : 0.0;
    }
    QIN(1) = qin;
    UPDATE_VELOCITIES();
    double lo = 1e9, hi = -1e9;
    for (int k = KT; k <= 8; ++k) {
      lo = std::min(lo, U(k, 2));
      hi = std::max(hi, U(k, 2));
      if (!c.implicit) {
        EXPECT_NEAR(U(k, 2), 0.5 - 0.1 * (k - KT), 1e-14) << c.what;
      }
    }
    EXPECT_NEAR(face_flow(2, 8), qin, 1e-12 * qin) << c.what;
    const double mean = qin / (5 * 20.0);
    if (c.implicit) {
      EXPECT_LT(hi - lo, c.spread) << c.what;
      EXPECT_GT(hi - lo, 0.0) << c.what;
      EXPECT_NEAR(lo + hi, 2.0 * mean, 1e-3 * mean) << c.what << ": the profile mixes about its mean";
    }
  }
}

// Branch 2 (segments 7-8) continues branch 1 (segments 2-4) in the same
// waterbody: its inflow and the flow of each layer through its upstream face
// are the outflow of branch 1's last segment.
TEST(NewVelocities, ContinuedBranchTakesTheOutflowLayerByLayer) {
  ModelArrays arrays(branch_tuple(9, 8, 2));
  waterbody(1, 1, 2, 100.0, 1);
  branch(1, 2, 4);
  branch(2, 7, 8);
  layer_heights(1, std::vector<double>(8, 1.0));
  for (int i = 1; i <= 9; ++i) segment(i, 1000.0, 104.5, {0, 30, 30, 25, 20, 15, 10, 0});
  finish_bathymetry();
  INITIAL_GEOMETRY();
  RHO.fill(1000.0);
  for (int i = 1; i <= 9; ++i) PRESSURE_GRADIENT_FACTOR(i) = 0.5 / (SEGMENT_CENTRE_SPACING(i) * 1000.0);
  for (int i = 1; i <= 9; ++i) SZ(i) = Z(i);
  BRANCH_UPSTREAM_LINKED(2) = UPSTREAM_FROM_BRANCH(2) = true;
  UPSTREAM_HEAD_SEGMENT(2) = 4;
  UPSTREAM_HEAD_BRANCH(2) = 1;
  UPSTREAM_HEAD_WATERBODY(2) = 1;
  JW = 1;
  KT = WATERBODY_SURFACE_LAYER(1);
  BRANCH_INDEX = 2;
  CURRENT_UPSTREAM_SEGMENT = 7;
  CURRENT_DOWNSTREAM_SEGMENT = 8;
  DLT = 60.0;
  double outflow = 0.0;
  for (int k = KT; k <= KBOT(4); ++k) {
    U(k, 4) = 0.1 * k;
    outflow += U(k, 4) * FACE_AREA(k, 4);
  }
  SOLVE_WATER_SURFACE();
  EXPECT_NEAR(QIN(2), outflow, 1e-13 * outflow);
  UPDATE_SURFACE_LAYER();
  UPDATE_VELOCITIES();
  for (int k = KT; k <= KBOT(7); ++k) EXPECT_NEAR(U(k, 6) * BHR(k, 6), U(k, 4) * BHR(k, 4), 1e-13) << k;
  EXPECT_EQ(KQIN(2), KT);
  EXPECT_EQ(INFLOW_BOTTOM_LAYER(2), KBOT(7));
}

// Ten layers of 20 m width, 1000 m long: each cell of layers 4-8 of the
// upstream segment holds 2e4 m^3, and the column is warm above, cold below.
TEST(PlaceBranchInflow, ByDensityAndByArea) {
  ModelArrays arrays(branch_tuple(4, 10));
  build_branch(2, 106.0, {0, 20, 20, 20, 20, 20, 20, 20, 0, 0});
  const double t[] = {20.0, 16.0, 12.0, 8.0, 6.0};
  for (int k = 4; k <= 8; ++k) RHO(k, 2) = WATER_DENSITY(t[k - 4], 0.0, 0.0);
  DLT = 100.0;
  struct Case {
    bool by_density;
    double tin, qin;
    int kqin, bottom;
    double fraction[5];  // layers 4-8
    const char* what;
  } cases[] = {
      {true, 25.0, 10.0, 4, 4, {1, 0, 0, 0, 0}, "lighter than the surface water, a small volume"},
      {true, 14.0, 10.0, 6, 6, {0, 0, 1, 0, 0}, "into the layer of its density"},
      {true, 14.0, 250.0, 4, 6, {0.2, 0.4, 0.4, 0, 0}, "half a cell a layer, upwards from its level"},
      {true, 4.0, 1000.0, 5, 8, {0.6, 0.1, 0.1, 0.1, 0.1}, "heavier than all: up from the bottom, the rest to the surface"},
      {true, 14.0, 0.0, 6, 6, {0, 0, 1, 0, 0}, "no inflow"},
      {false, 14.0, 250.0, 4, 8, {0.2, 0.2, 0.2, 0.2, 0.2}, "by the cell areas"},
  };
  for (const Case& c : cases) {
    INFLOW_DENSITY_PLACEMENT(1) = c.by_density;
    TIN(1) = c.tin;
    QIN(1) = c.qin;
    BRANCH_INFLOW_LAYER_FRACTION.fill(7.0);  // whatever an earlier step left
    PLACE_BRANCH_INFLOW();
    EXPECT_EQ(KQIN(1), c.kqin) << c.what;
    EXPECT_EQ(INFLOW_BOTTOM_LAYER(1), c.bottom) << c.what;
    double sum = 0.0;
    for (int k = 1; k <= 10; ++k) {
      const double expected = k >= 4 && k <= 8 ? c.fraction[k - 4] : 0.0;
      EXPECT_NEAR(BRANCH_INFLOW_LAYER_FRACTION(k, 1), expected, 1e-15) << c.what << ", layer " << k;
      sum += BRANCH_INFLOW_LAYER_FRACTION(k, 1);
    }
    EXPECT_NEAR(sum, 1.0, 1e-15) << c.what;
  }
}

}  // namespace
}  // namespace tv
