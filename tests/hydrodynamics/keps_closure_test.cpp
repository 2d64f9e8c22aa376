// The two k-epsilon closures on hand-set water columns: a still column sits
// at the floors, the wall values follow the friction velocity, the surface
// values the wind, the viscosities stay within their limits, and the closure
// with wall functions carries k and epsilon with the flow.
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "common/constants.h"
#include "hydrodynamics/keps_closure.h"
#include "hydrodynamics/keps_column.h"
#include "hydrodynamics/keps_wall_closure.h"
#include "numerics/tridiagonal_solve.h"

namespace tv {
namespace {

using namespace tv::testing;

double tke(int k, int i) { return TURBULENT_KINETIC_ENERGY(k, i, 1); }
double eps(int k, int i) { return TURBULENT_KINETIC_ENERGY(k, i, 2); }

// One step of the closure over the branch's segments, as the branch loop calls it.
void step(bool wall, int steps = 1) {
  for (int n = 0; n < steps; ++n)
    for (I = TKE_UPSTREAM_SEGMENT(1); I <= TKE_DOWNSTREAM_SEGMENT(1) - 1; ++I)
      wall ? KEPS_WALL_CLOSURE() : KEPS_CLOSURE(I);
  I = 3;
}

TEST(KepsClosure, StillColumnSitsAtTheFloors) {
  // A long step drives the interior k below 0 before the floors act
  // (1.25e-7 - 3600 x 1e-9): no surface condition may turn that into a NaN.
  struct Case {
    bool wall;
    int tkebc;
    double dlt;
  };
  const Case cases[] = {{false, 3, 10.0}, {false, 3, 3600.0}, {true, 1, 10.0}, {true, 1, 3600.0},
                        {true, 2, 10.0},  {true, 2, 3600.0},  {true, 3, 10.0}, {true, 3, 3600.0}};
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.wall ? "TKE1" : "TKE") + " TKEBC " + std::to_string(c.tkebc) + " DLT " +
                 std::to_string(c.dlt));
    KepsColumn col;
    TKEBC(1) = c.tkebc;
    DLT = c.dlt;
    step(c.wall, 3);
    for (int i = 2; i <= 3; ++i) {
      for (int k = KT; k <= col.kb(); ++k) {
        EXPECT_EQ(tke(k, i), 1.25e-7);
        EXPECT_EQ(eps(k, i), 1e-9);
      }
      for (int k = KT; k < col.kb(); ++k) {
        EXPECT_DOUBLE_EQ(VERTICAL_EDDY_VISCOSITY(k, i), 1.40625e-6) << k;
        EXPECT_DOUBLE_EQ(VERTICAL_MIXING_DIFFUSIVITY(k, i), 1.96875e-7) << k;
      }
      EXPECT_EQ(VERTICAL_EDDY_VISCOSITY(col.kb(), i), 1.4e-6);
      EXPECT_EQ(CELL_EDDY_VISCOSITY(col.kb(), i), 1.4e-6);
    }
    EXPECT_FALSE(WARNING_WRITTEN);
  }
}

TEST(KepsClosure, WallAndSurfaceValues) {
  {
    // Under a steady flow the bottom cell relaxes halfway each step to the
    // wall values of the Chezy friction velocity sqrt(g)/C |U|.
    KepsColumn col;
    KepsColumn::uniform_flow(1.0);
    step(false, 80);
    const double ustar = std::sqrt(GRAVITY / (50.0 * 50.0)) * 1.0;
    EXPECT_NEAR(tke(col.kb(), 3), 3.33 * ustar * ustar, 1e-15);
    EXPECT_NEAR(eps(col.kb(), 3), 5.0 * ustar * ustar * ustar / 1.0, 1e-16);
    // the surface layer's overhang is 0 wide, but its friction still acts
    EXPECT_NEAR(tke(KT, 3), 3.33 * ustar * ustar, 1e-15);
  }
  {
    // Without friction (C = 0) the bottom cell keeps half its value.
    KepsColumn col;
    BOTTOM_FRICTION(3) = 0.0;
    TURBULENT_KINETIC_ENERGY(col.kb(), 3, 1) = 1e-4;
    KepsColumn::uniform_flow(1.0);
    KEPS_CLOSURE(I);
    EXPECT_EQ(tke(col.kb(), 3), 0.5e-4);
  }
  {
    // Wind of 10 m/s with the drag 1.5811e-3 over a surface cell whose area
    // shrank from 12 to 10 m^2 in the step.
    KepsColumn col;
    WIND_SPEED_10M(3) = 10.0;
    WIND_DRAG_COEFFICIENT(3) = 1.5811e-3;
    CELL_AREA(KT, 3) = 12.0;
    KEPS_CLOSURE(I);
    const double us2 = 1.25 * 1.5811e-3 * 100.0 / 1000.0;
    EXPECT_NEAR(tke(KT, 3), 3.33 * us2 * 1.2, 1e-16);
    EXPECT_NEAR(eps(KT, 3), 5.0 * us2 * std::sqrt(us2) / 1.0 * 1.2, 1e-17);
  }
  {
    // A one-layer column under Manning friction: its one cell takes the mean
    // of the surface and wall values, both from the radius of the whole wet
    // section (10 m^2 over 10 m of bed and two 1 m sides); no interface.
    KepsColumn col(2);
    KepsColumn::manning(0.03);
    KepsColumn::uniform_flow(1.0);
    KEPS_CLOSURE(I);
    const double fric = GRAVITY * 0.03 * 0.03 / std::pow(10.0 / 12.0, 0.33333333);
    EXPECT_NEAR(tke(KT, 3), 3.33 * fric, 1e-16);
    EXPECT_EQ(VERTICAL_EDDY_VISCOSITY(KT, 3), 1.4e-6);
  }
}

TEST(KepsClosure, SurfaceLayerNarrowerThanTheLayerBelowHasNoFriction) {
  // A surface layer 10 m wide over one 20 m wide leaves no overhang to rub on
  // (10 - 20 + 2 x 1 < 0): no friction rather than the NaN of a negative radius.
  for (bool wall : {false, true}) {
    SCOPED_TRACE(wall ? "TKE1" : "TKE");
    KepsColumn col;
    KepsColumn::manning(0.03);
    KepsColumn::uniform_flow(1.0);
    for (int i = 1; i <= KepsColumn::kSegments; ++i)
      for (int k = 3; k <= KepsColumn::kLayers; ++k) BATHYMETRY_WIDTH(k, i) = 20.0;
    step(wall);
    EXPECT_EQ(tke(KT, 3), 1.25e-7);  // no wind, no friction: the floor
    for (int k = KT; k < col.kb(); ++k) EXPECT_TRUE(std::isfinite(VERTICAL_EDDY_VISCOSITY(k, 3)));
  }
}

TEST(KepsClosure, ViscosityStaysWithinItsLimits) {
  // A strong shear (1 m/s per metre) for many steps, with a low maximum.
  for (bool wall : {false, true}) {
    SCOPED_TRACE(wall ? "TKE1" : "TKE");
    KepsColumn col;
    MAXIMUM_VERTICAL_EDDY_VISCOSITY(1) = 1e-3;
    for (int i = 1; i <= KepsColumn::kSegments; ++i)
      for (int k = 1; k <= KepsColumn::kLayers; ++k) U(k, i) = 0.2 * (KepsColumn::kLayers - k);
    bool at_maximum = false;
    for (int n = 0; n < 200; ++n) {
      step(wall);
      for (int i = 2; i <= 3; ++i)
        for (int k = KT; k <= col.kb(); ++k) {
          ASSERT_GE(VERTICAL_EDDY_VISCOSITY(k, i), 1.4e-6);
          ASSERT_LE(VERTICAL_EDDY_VISCOSITY(k, i), 1e-3);
          if (k < col.kb()) {
            ASSERT_GE(VERTICAL_MIXING_DIFFUSIVITY(k, i), 1.4e-7);
          }
          at_maximum = at_maximum || VERTICAL_EDDY_VISCOSITY(k, i) == 1e-3;
        }
    }
    EXPECT_TRUE(at_maximum);
  }
}

TEST(KepsClosure, SteadyChannelFlowRelaxesTowardsTheParabolicViscosity) {
  // A column of a wide channel: 1000 m wide, 5 m deep in ten layers of
  // 0.5 m, Chezy C = 50, slope 1e-4, no wind. Its velocity follows the
  // layer-averaged momentum equation, driven by gravity along the slope,
  // mixed by the closure's viscosity and held back by the bed friction
  // (g/C^2) u|u| of the bottom layer; the closure runs every 1 s step.
  KepsColumn col(11, 12, 1000.0, 0.5);
  DLT = 1.0;
  const double h = 0.5, slope = 1e-4, fric = GRAVITY / (50.0 * 50.0);
  const int kb = col.kb();
  KepsColumn::uniform_flow(1.0);
  std::vector<double> lo(NLAYERS), di(NLAYERS), up(NLAYERS), rhs(NLAYERS), u(NLAYERS);
  for (int n = 0; n < 4000; ++n) {
    KEPS_CLOSURE(I);
    for (int k = KT; k <= kb; ++k) {
      const std::size_t r = static_cast<std::size_t>(k - 1);
      const double above = k > KT ? DLT * VERTICAL_EDDY_VISCOSITY(k - 1, 3) / (h * h) : 0.0;
      const double below = k < kb ? DLT * VERTICAL_EDDY_VISCOSITY(k, 3) / (h * h) : 0.0;
      lo[r] = -above;
      up[r] = -below;
      di[r] = 1.0 + above + below + (k == kb ? DLT * fric * std::fabs(U(k, 3)) / h : 0.0);
      rhs[r] = U(k, 3) + DLT * GRAVITY * slope;
    }
    TRIDIAGONAL_SOLVE(lo.data(), di.data(), up.data(), rhs.data(), KT, kb, NLAYERS, u.data());
    for (int i = 1; i <= KepsColumn::kSegments; ++i)
      for (int k = KT; k <= kb; ++k) U(k, i) = u[static_cast<std::size_t>(k - 1)];
  }
  // the bed friction carries the whole weight along the slope: (g/C^2) u^2 = g h S
  EXPECT_NEAR(U(kb, 3), 1.118, 0.02 * 1.118);
  // below mid-depth the viscosity lies near 0.41 u* z (1 - z/h), u* = sqrt(g h S)
  // (0.0129, 0.0230, 0.0302 and 0.0345 m^2/s at 0.5, 1, 1.5 and 2 m; the
  // closure gives 5-11 % less)
  const double ustar = std::sqrt(GRAVITY * 5.0 * slope);
  for (int j = 1; j <= 4; ++j) {
    const double z = 0.5 * j, parabolic = 0.41 * ustar * z * (1.0 - z / 5.0);
    EXPECT_NEAR(VERTICAL_EDDY_VISCOSITY(kb - j, 3), parabolic, 0.15 * parabolic) << "z = " << z;
  }
  for (int k = KT; k <= kb; ++k) {
    EXPECT_GE(VERTICAL_EDDY_VISCOSITY(k, 3), 1.4e-6);
    EXPECT_LE(VERTICAL_EDDY_VISCOSITY(k, 3), MAXIMUM_VERTICAL_EDDY_VISCOSITY(1));
  }
}

// -- the closure with wall functions -----------------------------------------

TEST(KepsWallClosure, StillBottomCellTakesTheFloorsAndLeavesTheFrictionAlone) {
  KepsColumn col;
  KepsColumn::manning(0.03);
  TKE_ROUGH_WALL_ON(1) = true;
  TKE_ROUGHNESS_FACTOR(1) = 20.0;
  BOTTOM_FRICTION_VELOCITY(3) = 0.5;
  TURBULENT_KINETIC_ENERGY(col.kb(), 3, 1) = 1e-3;
  U(col.kb(), 2) = 1e-20;  // the cell mean 0.5e-20 is negligible
  KEPS_WALL_CLOSURE();
  EXPECT_EQ(tke(col.kb(), 3), 1.25e-7);
  EXPECT_EQ(eps(col.kb(), 3), 1e-9);
  EXPECT_EQ(BOTTOM_FRICTION_VELOCITY(3), 0.0);
  EXPECT_EQ(BOTTOM_FRICTION(3), 0.03);
  EXPECT_EQ(LOG_LAW_CONSTANT(3), 9.535);
}

TEST(KepsWallClosure, BranchEnds) {
  KepsColumn col;
  for (int i : {1, 2, 3, 4})
    for (int k = 1; k <= KepsColumn::kLayers; ++k) {
      TURBULENT_KINETIC_ENERGY(k, i, 1) = 1e-3 * i;
      TURBULENT_KINETIC_ENERGY(k, i, 2) = 1e-5 * i;
    }
  // the first segment resets the column upstream of the branch to the floors
  I = 2;
  KEPS_WALL_CLOSURE();
  for (int k = KT; k <= col.kb(); ++k) {
    EXPECT_EQ(tke(k, 1), 1.25e-7);
    EXPECT_EQ(eps(k, 1), 1e-9);
  }
  // the last segment copies its column, the bottom already at its wall
  // value, into the one after the branch before it updates its own
  I = 3;
  KEPS_WALL_CLOSURE();
  for (int k = KT; k < col.kb(); ++k) {
    EXPECT_EQ(tke(k, 4), 1e-3 * 3) << k;
    EXPECT_EQ(eps(k, 4), 1e-5 * 3) << k;
  }
  EXPECT_EQ(tke(col.kb(), 4), 1.25e-7);  // still water at the bed
  EXPECT_NE(tke(KT + 1, 3), 1e-3 * 3);
}

TEST(KepsWallClosure, AdvectionIsUpwind) {
  // k and epsilon of an interior cell come from the column the flow comes
  // from; what lies downstream of the flow leaves them alone.
  auto interior_after = [](double u, double upstream, double downstream) {
    KepsColumn col;
    TKE_UPSTREAM_SEGMENT(1) = 1;  // segment 3 away from both branch ends
    TKE_DOWNSTREAM_SEGMENT(1) = 5;
    KepsColumn::uniform_flow(u);
    for (int k = 1; k <= KepsColumn::kLayers; ++k) {
      TURBULENT_KINETIC_ENERGY(k, 2, 1) = upstream;
      TURBULENT_KINETIC_ENERGY(k, 4, 1) = downstream;
    }
    KEPS_WALL_CLOSURE();
    return tke(4, 3);
  };
  EXPECT_EQ(interior_after(0.5, 1e-3, 1e-3), interior_after(0.5, 1e-3, 5e-3));
  EXPECT_GT(interior_after(0.5, 1e-3, 1e-3), interior_after(0.5, 1e-4, 1e-3));
  EXPECT_EQ(interior_after(-0.5, 1e-3, 1e-3), interior_after(-0.5, 5e-3, 1e-3));
  EXPECT_GT(interior_after(-0.5, 1e-3, 1e-3), interior_after(-0.5, 1e-3, 1e-4));
}

TEST(KepsWallClosure, ImplicitAndExplicitVerticalAdvection) {
  // A sheared column whose k varies with depth, advanced in both modes.
  auto column_after = [](const char* mode, double w, int steps) {
    KepsColumn col;
    TKE_SOLVE_MODE(1) = mode;
    for (int i = 1; i <= KepsColumn::kSegments; ++i)
      for (int k = 1; k <= KepsColumn::kLayers; ++k) {
        U(k, i) = 0.1 * (KepsColumn::kLayers - k);
        W(k, i) = w;
        TURBULENT_KINETIC_ENERGY(k, i, 1) = 1e-4 * k;
        VERTICAL_EDDY_VISCOSITY(k, i) = 1e-3;
      }
    step(true, steps);
    std::vector<double> v;
    for (int k = KT; k <= col.kb(); ++k) v.push_back(tke(k, 3));
    return v;
  };
  // without vertical flow the two modes solve the same equations
  const std::vector<double> imp = column_after("     IMP", 0.0, 5), exp = column_after("        ", 0.0, 5);
  for (std::size_t n = 0; n < imp.size(); ++n) EXPECT_NEAR(imp[n], exp[n], 1e-13 * exp[n]) << n;
  // with a vertical flow the centred implicit transport and the explicit
  // upwind one give different answers, both different from no flow
  const std::vector<double> imp_w = column_after("     IMP", 1e-3, 5), exp_w = column_after("        ", 1e-3, 5);
  EXPECT_NE(imp_w, exp_w);
  EXPECT_NE(imp_w, imp);
  EXPECT_NE(exp_w, exp);
}

TEST(KepsWallClosure, SurfaceConditions) {
  {
    // 1: k without gradient at the surface, epsilon from it over a mixing
    // length of 0.3 of the 5 m depth
    KepsColumn col;
    TKEBC(1) = 1;
    KepsColumn::uniform_flow(1.0);
    for (int k = 1; k <= KepsColumn::kLayers; ++k) TURBULENT_KINETIC_ENERGY(k, 3, 1) = 1e-3;
    KEPS_WALL_CLOSURE();
    EXPECT_EQ(tke(KT, 3), tke(KT + 1, 3));
    EXPECT_NEAR(eps(KT, 3), std::pow(tke(KT, 3), 1.5) / (0.3 * 5.0), 1e-15);
  }
  {
    // 2 with a calm surface: both k solves without gradient
    KepsColumn col;
    TKEBC(1) = 2;
    KepsColumn::uniform_flow(1.0);
    for (int k = 1; k <= KepsColumn::kLayers; ++k) TURBULENT_KINETIC_ENERGY(k, 3, 1) = 1e-3;
    KEPS_WALL_CLOSURE();
    EXPECT_EQ(tke(KT, 3), tke(KT + 1, 3));
  }
  {
    // 2 with a strong wind (20 m/s, drag 2.6e-3): the wind sets the surface
    // k, 3.33333 u*^2 A, and epsilon follows from 0.3 k over 0.5 m
    KepsColumn col;
    TKEBC(1) = 2;
    WIND_SPEED_10M(3) = 20.0;
    WIND_DRAG_COEFFICIENT(3) = 2.6e-3;
    KEPS_WALL_CLOSURE();
    const double us2 = 1.25 * 2.6e-3 * 400.0 / 1000.0;
    EXPECT_NEAR(tke(KT, 3), 3.33333 * us2, 1e-16);
    const double ks = 0.3 * 3.33333 * us2;
    EXPECT_NEAR(eps(KT, 3), std::pow(ks, 1.5) / (0.41 * (0.5 + 0.3 * 5.0 * (1.0 - us2 / ks))), 1e-15);
  }
}

}  // namespace
}  // namespace tv
