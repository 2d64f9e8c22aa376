// The first waterbody loop on a small level basin built by the initial
// geometry: a still basin gives no momentum and the floor viscosities, the
// wind's stress enters the column whole, a one-layer channel at Manning's
// velocity balances gravity with its friction, and the friction, drag,
// upwind and mixing rules at their edges.
#include <gtest/gtest.h>

#include <cmath>

#include "branch_loop_fixture.h"
#include "common/constants.h"
#include "hydrodynamics/mixing_length_closures.h"
#include "hydrodynamics/stress_terms.h"
#include "hydrodynamics/vertical_mixing.h"
#include "hydrodynamics/wind_shear.h"

namespace tv {
namespace {

using namespace tv::testing;

void expect_rel(double actual, double expected, double rel, const char* what) {
  EXPECT_NEAR(actual, expected, rel * std::fabs(expected)) << what;
}

TEST(BranchLoopTerms, FrictionFactorsOfChezyAndManning) {
  BranchLoop basin;
  JW = 1;
  I = 3;
  const struct {
    bool manning;
    double coefficient, radius, factor, tolerance;
  } table[] = {
      {false, 50.0, 1.0, 3.924e-3, 1e-18},   // g / C^2
      {false, 50.0, 8.0, 3.924e-3, 1e-18},   // Chezy does not depend on the radius
      {true, 0.03, 1.0, 8.829e-3, 1e-18},    // g n^2 / R^(1/3)
      {true, 0.03, 8.0, 4.4145000e-3, 5e-11},  // 8^0.33333333 lies just below 2
      {false, 0.0, 1.0, 0.0, 0.0},           // no coefficient, no friction
      {true, 0.0, 1.0, 0.0, 0.0},
  };
  for (const auto& c : table) {
    MANN(1) = c.manning;
    BOTTOM_FRICTION(3) = c.coefficient;
    EXPECT_NEAR(FRICTION_FACTOR(c.radius, KT, I), c.factor, c.tolerance) << c.coefficient << " R " << c.radius;
  }
  // 8^0.33333333 is below 2, so the factor is a little above half that at 1 m
  MANN(1) = true;
  BOTTOM_FRICTION(3) = 0.03;
  EXPECT_GT(FRICTION_FACTOR(8.0, KT, I), 0.5 * FRICTION_FACTOR(1.0, KT, I));
}

TEST(BranchLoopTerms, DragCoefficientBandsAtTheirEdges) {
  const struct {
    double speed, drag, tolerance;
  } table[] = {
      {15.0, 0.0026, 0.0},
      {std::nextafter(15.0, 0.0), 1.9365e-3, 1e-7},
      {4.0, 0.001, 0.0},
      {std::nextafter(4.0, 0.0), 8.9348e-4, 1e-8},
      {0.5, 9.764e-3, 1e-6},
      {std::nextafter(0.5, 0.0), 0.01, 0.0},
      {0.0, 0.01, 0.0},
  };
  for (const auto& c : table) EXPECT_NEAR(SURFACE_DRAG_COEFFICIENT(c.speed), c.drag, c.tolerance) << c.speed;
}

// 10 m/s measured at 10 m, no fetch correction, no sheltering: along the
// branch, against it and across it.
TEST(BranchLoopTerms, WindOfTenMetresPerSecond) {
  const double shear = 1.976424e-4;
  const struct {
    double phi, along, across, fetch_at_2;
    const char* what;
  } table[] = {
      {0.0, shear, 0.0, 1000.0, "downstream: fetch from the branch start"},
      {PI, -shear, 0.0, 4000.0, "upstream: fetch from the branch end"},
      // the model's pi lies a hair above pi: this wind leans downstream
      {1.5 * PI, 0.0, shear, 1000.0, "across: the whole stress goes to the mixing"},
  };
  for (const auto& c : table) {
    BranchLoop basin;
    WIND_SPEED(1) = 10.0;
    PHI(1) = c.phi;
    WATERBODY_LOOP_1();
    EXPECT_NEAR(WIND_SPEED_10M(3), 10.0, 1e-14) << c.what;
    EXPECT_NEAR(WIND_DRAG_COEFFICIENT(3), 1.5811e-3, 5e-8) << c.what;
    EXPECT_NEAR(WIND_SHEAR_ALONG_SEGMENT(3), c.along, 5e-11) << c.what;
    EXPECT_NEAR(WIND_STRESS(3), c.across, 5e-11) << c.what;
    EXPECT_EQ(WIND_FETCH(2), c.fetch_at_2) << c.what;
    if (c.phi == 0.0) {
      // a fetch of 1000 m: waves of 1.19 s, decay rate 5.70 per m of depth
      const int kt = WATERBODY_SURFACE_LAYER(1);
      expect_rel(WIND_STRESS_DECAY(kt, 2), std::exp(-5.70 * LAYER_BOTTOM_DEPTH(kt, 2)), 0.01, "decay");
      // in still water the wind's stress on the surface width enters each
      // face's momentum whole, less the tiny share that reaches the bed
      for (int i = 2; i <= 4; ++i) expect_rel(Z_EQ_MOMENTUM_SUM(i), shear * 20.0, 1e-5, "momentum sum");
    }
  }
  // A lower measurement over rougher water: ln(10/0.01) / ln(2/0.01).
  BranchLoop basin;
  WIND_SPEED(1) = 10.0;
  WIND_HEIGHT(1) = 2.0;
  WIND_ROUGHNESS_HEIGHT(1) = 0.01;
  WATERBODY_LOOP_1();
  expect_rel(WIND_SPEED_10M(3), 10.0 * std::log(1000.0) / std::log(200.0), 1e-14, "2 m");
}

// No flow, no wind, a level bed: nothing drives the water.
TEST(BranchLoopTerms, StillBasinHasNoMomentumAndTheFloorViscosities) {
  for (bool stratified : {false, true}) {
    BranchLoop basin;
    if (stratified)
      for (int i = 1; i <= 6; ++i)
        for (int k = 1; k <= 6; ++k) RHO(k, i) = 999.0 + 0.1 * k;
    WATERBODY_LOOP_1();
    for (int i = 2; i <= 4; ++i) {
      for (int k = KT; k <= FACE_BOTTOM_LAYER(i); ++k) {
        EXPECT_EQ(PRESSURE_GRADIENT_TERM(k, i), 0.0) << i << k;
        EXPECT_EQ(SHEAR_STRESS_TERM(k, i), 0.0) << i << k;
        EXPECT_EQ(BOTTOM_FRICTION_TERM(k, i), 0.0) << i << k;
        EXPECT_EQ(HORIZONTAL_ADVECTION_TERM(k, i), 0.0) << i << k;
        EXPECT_EQ(HORIZONTAL_DIFFUSION_TERM(k, i), 0.0) << i << k;
        EXPECT_EQ(GRAVITY_SLOPE_TERM(k, i), 0.0) << i << k;
      }
      for (int k = KT; k <= FACE_BOTTOM_LAYER(i) - 1; ++k) {
        EXPECT_EQ(VERTICAL_ADVECTION_TERM(k, i), 0.0) << i << k;
        expect_rel(VERTICAL_EDDY_VISCOSITY(k, i), 1.4e-6, 1e-12, "viscosity");
        // neutral: 0.14 of the floor viscosity; stable: the floor diffusivity
        expect_rel(VERTICAL_MIXING_DIFFUSIVITY(k, i), stratified ? 1.4e-7 : 0.14 * 1.4e-6, 1e-12, "diffusivity");
        EXPECT_EQ(TRANSPORT_VERTICAL_DIFFUSIVITY(k, i), VERTICAL_MIXING_DIFFUSIVITY(k, i));
      }
    }
    for (int i = 2; i <= 5; ++i) {
      EXPECT_EQ(Z_EQ_RHS(i), 0.0) << i;
      EXPECT_EQ(Z_EQ_MOMENTUM_SUM(i), 0.0) << i;
    }
    EXPECT_GT(Z_EQ_AREA_DENSITY_SUM(3), 0.0);
  }
}

// Means of exactly 0 leave a zero flux either way; the rule shows in the sign
// of that zero: transporting the upstream value (-1) gives -0, the
// downstream one (+1) would give +0.
TEST(BranchLoopTerms, UpwindMeanOfExactlyZeroCountsAsDownstreamFlow) {
  BranchLoop basin;
  const int kt = WATERBODY_SURFACE_LAYER(1);
  U(kt, 2) = 1.0;
  U(kt, 3) = -1.0;
  U(kt, 4) = 1.0;
  U(kt + 1, 3) = 1.0;
  W(kt, 3) = 1.0;
  W(kt, 4) = -1.0;
  WATERBODY_LOOP_1();
  EXPECT_EQ(HORIZONTAL_ADVECTION_TERM(kt, 3), 0.0);
  EXPECT_TRUE(std::signbit(HORIZONTAL_ADVECTION_TERM(kt, 3)));
  EXPECT_EQ(VERTICAL_ADVECTION_TERM(kt, 3), 0.0);
  EXPECT_TRUE(std::signbit(VERTICAL_ADVECTION_TERM(kt, 3)));
}

// Denser water over lighter in segment 3: the heat and constituents mix
// fully there, while the transport's copy keeps its cap and the viscosity
// stays below the waterbody's maximum.
TEST(BranchLoopTerms, DensityInversionMixesFully) {
  BranchLoop basin;
  const int kt = WATERBODY_SURFACE_LAYER(1);
  RHO(kt, 3) = 1000.5;
  WATERBODY_LOOP_1();
  EXPECT_EQ(VERTICAL_MIXING_DIFFUSIVITY(kt, 3), 1000.0);
  EXPECT_EQ(TRANSPORT_VERTICAL_DIFFUSIVITY(kt, 3), 0.01);
  EXPECT_LT(VERTICAL_MIXING_DIFFUSIVITY(kt, 2), 1000.0);
  for (int i = 2; i <= 4; ++i) EXPECT_LE(VERTICAL_EDDY_VISCOSITY(kt, i), MAXIMUM_VERTICAL_EDDY_VISCOSITY(1));
}

// A channel of one 2 m layer, 20 m wide, slope 1e-4, Manning n = 0.03, at
// Manning's velocity for R = A/P = 40/24 m: the friction on the whole bed and
// both sides balances gravity along the slope.
TEST(BranchLoopTerms, OneLayerChannelAtManningsVelocityBalancesGravity) {
  BranchLoop channel({0, 20, 0, 0, 0, 0}, {2, 2, 2, 2, 2, 2}, 108.0);
  const int kt = WATERBODY_SURFACE_LAYER(1);
  ASSERT_TRUE(ONE_LAYER_SEGMENT(3));
  ASSERT_EQ(KBOT(3), kt);
  MANN(1) = true;
  for (int i = 1; i <= 6; ++i) BOTTOM_FRICTION(i) = 0.03;
  SLOPE_SINE(1) = 1e-4;
  const double u = 1.0 / 0.03 * std::pow(40.0 / 24.0, 2.0 / 3.0) * std::sqrt(1e-4);
  EXPECT_NEAR(u, 0.4686, 1e-4);
  for (int i = 1; i <= 6; ++i) U(kt, i) = u;
  WATERBODY_LOOP_1();
  expect_rel(BOTTOM_FRICTION_TERM(kt, 3), GRAVITY_SLOPE_TERM(kt, 3), 1e-7, "friction against gravity");
  expect_rel(GRAVITY_SLOPE_TERM(kt, 3), 40.0 * GRAVITY * 1e-4, 1e-12, "gravity");
}

// Layer 2 is 10 m wide over a layer 14 m wide: it overhangs nothing, and its
// 1 m sides do not make up for the 4 m it lacks, so it gets no wall friction
// (and no radius from a zero or negative perimeter); the layers below do.
TEST(BranchLoopTerms, LayerNarrowerThanTheOneBelowHasNoWallFriction) {
  BranchLoop basin({0, 10, 14, 14, 14, 0});
  const int kt = WATERBODY_SURFACE_LAYER(1);
  ASSERT_EQ(kt, 2);
  for (int i = 1; i <= 6; ++i)
    for (int k = 1; k <= 6; ++k) U(k, i) = 0.5;
  WATERBODY_LOOP_1();
  EXPECT_EQ(BOTTOM_FRICTION_TERM(kt, 3), 0.0);
  EXPECT_GT(BOTTOM_FRICTION_TERM(kt + 1, 3), 0.0);
  EXPECT_GT(BOTTOM_FRICTION_TERM(FACE_BOTTOM_LAYER(3), 3), 0.0);
}

// With an upstream head, a k-epsilon closure starts at the first segment and
// the head face keeps the molecular values; the algebraic closures start at
// the head face.
TEST(BranchLoopTerms, KEpsilonClosureStartsBehindAnUpstreamHead) {
  for (bool keps : {true, false}) {
    BranchLoop basin;
    branch(1, 2, 5, 0.0, -1, 0);
    JW = 1;
    BRANCH_INDEX = 1;
    KT = WATERBODY_SURFACE_LAYER(1);
    for (int k = KT; k <= KBOT(1) - 1; ++k) VERTICAL_EDDY_VISCOSITY(k, 1) = 0.5;
    BOUNDARY_COLUMNS();
    ASSERT_EQ(LOOP_FIRST_SEGMENT, 1);
    VERTICAL_MIXING(keps);
    EXPECT_EQ(TKE_UPSTREAM_SEGMENT(1), keps ? 2 : 1);
    EXPECT_EQ(TKE_DOWNSTREAM_SEGMENT(1), 5);
    for (int k = KT; k <= KBOT(1) - 1; ++k) {
      if (keps) {
        EXPECT_EQ(VERTICAL_EDDY_VISCOSITY(k, 1), 1.4e-6) << k;
        EXPECT_EQ(VERTICAL_MIXING_DIFFUSIVITY(k, 1), 1.4e-7) << k;
      } else {
        EXPECT_NE(VERTICAL_EDDY_VISCOSITY(k, 1), 0.5) << "the closure ran at the head face " << k;
      }
    }
  }
}

// The parabolic closure over the 5 m column of the basin (a surface layer of
// 2 m over three of 1 m): 0.41 u* z (1 - z/h)
// at the interfaces 3, 2 and 1 m above the bed, with u* = sqrt(g h S) on a
// slope; a branch that slopes upwards takes the friction velocity of a level
// one, from the column's shear, instead of the root of a negative number.
TEST(BranchLoopTerms, ParabolicViscosityOverTheColumn) {
  BranchLoop basin;
  JW = 1;
  BRANCH_INDEX = 1;
  I = 3;
  KT = WATERBODY_SURFACE_LAYER(1);
  ASSERT_EQ(KBOT(3) - KT + 1, 4);
  CLOSURE_KIND(1) = "   PARAB";
  auto column = [](double slope) {
    BRANCH_SLOPE(1) = slope;
    std::vector<double> az;
    MixingColumn c;
    c.closure = MIXING_CLOSURE_OF(1);
    for (int k = KT; k <= KT + 2; ++k) az.push_back(MIXING_LENGTH_CLOSURES(k, 3, c));
    return az;
  };
  const double ustar = std::sqrt(GRAVITY * 5.0 * 1e-4);
  const std::vector<double> sloped = column(1e-4);
  for (int n = 0; n < 3; ++n) {
    const double z = 3.0 - n;
    expect_rel(sloped[static_cast<std::size_t>(n)], 0.41 * ustar * z * (1.0 - z / 5.0), 1e-12, "parabola");
  }
  // level and upward-sloping branches: the mean of sqrt(nu |du/dz| / rho)
  // over the face's layers, from the shear of the interfaces above them
  for (int k = KT; k <= KBOT(3); ++k) {
    VERTICAL_EDDY_VISCOSITY(k - 1, 3) = 1e-3;
    VERTICAL_SHEAR_SQUARED(k - 1, 3) = 1e-4;
  }
  const std::vector<double> level = column(0.0);
  EXPECT_EQ(column(-1e-4), level);
  const double mean = 4.0 * std::sqrt(1e-3 * 1e-2 / 999.7) / 4.0;
  expect_rel(level[1], 0.41 * mean * 2.0 * 0.6, 1e-12, "level branch");
}

}  // namespace
}  // namespace tv
