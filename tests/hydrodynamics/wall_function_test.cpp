// The log law of the wall at the bed: the friction velocity that the root
// finder brackets and bisects, the rough-wall log-law constant, the friction
// coefficient turned back from the friction velocity, and the failures that
// warn once and hand the waterbody to the plain k-epsilon closure.
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <string>

#include "common/constants.h"
#include "hydrodynamics/keps_closure.h"
#include "hydrodynamics/keps_column.h"
#include "hydrodynamics/keps_wall_closure.h"
#include "hydrodynamics/wall_function.h"

namespace tv {
namespace {

using namespace tv::testing;

// Viscosity of water at 20 degC, as the wall function forms it.
const double kNu20 = std::exp(-(20.0 + 495.691) * 0.026746764);

void bottom_velocity(int kb, double u) {
  for (int i = 1; i <= KepsColumn::kSegments; ++i) U(kb, i) = u;
}

TEST(WallFunction, SmoothWallFrictionVelocity) {
  // 20 degC, E = 9.535, a bottom cell 1 m thick (centre 0.5 m above the bed)
  EXPECT_NEAR(kNu20, 1.02270e-6, 5e-11);
  const struct {
    double ub, ustar, digit;  // digit: half the last quoted digit of u*
    int halvings;
  } cases[] = {{0.5, 0.0180750, 5e-8, 49}, {0.1, 0.00415354, 5e-9, 47}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.ub);
    KepsColumn col;
    bottom_velocity(col.kb(), c.ub);
    WallFunctionTrace t;
    const double ustar = WALLFUNCTION(&t);
    // bracketed from just above the logarithm's zero nu/(E z) to the velocity itself
    EXPECT_NEAR(t.lower_bound, 2.14515e-7, 5e-13);
    EXPECT_EQ(t.upper_bound, c.ub);
    EXPECT_EQ(t.halvings, c.halvings);
    EXPECT_NEAR(ustar, c.ustar, c.digit);
    // the log law holds at the root
    EXPECT_NEAR(c.ub / ustar, std::log(9.535 * 0.5 * ustar / kNu20) / 0.41, 1e-12 * c.ub / ustar);
    EXPECT_FALSE(WARNING_WRITTEN);
  }
  KepsColumn col;
  bottom_velocity(col.kb(), 0.5);
  EXPECT_NEAR(0.5 / WALLFUNCTION(), 27.6626, 5e-5);
}

TEST(WallFunction, RoughWallLogLawConstant) {
  auto next_constant = [](std::function<void()> friction, double factor) {
    KepsColumn col;
    friction();
    TKE_ROUGH_WALL_ON(1) = true;
    TKE_ROUGHNESS_FACTOR(1) = factor;
    bottom_velocity(col.kb(), 0.5);
    const double ustar = WALLFUNCTION();
    EXPECT_NEAR(ustar, 0.0180750, 0.5e-7);  // the solve itself keeps this step's constant
    return LOG_LAW_CONSTANT(3);
  };
  // Manning n = 0.03 and the factor 20: KS = 0.6^6 = 0.046656 m, KP = 824.59
  const double manning = next_constant([] { KepsColumn::manning(0.03); }, 20.0);
  EXPECT_NEAR(manning, 1.004236, 5e-7);
  // the Chezy coefficient of the same bed (C = R^(1/6)/n, R = 50/20 m) gives the same roughness
  const double chezy = next_constant(
      [] {
        for (int i = 1; i <= KepsColumn::kSegments; ++i) BOTTOM_FRICTION(i) = std::pow(2.5, 0.16666666667) / 0.03;
      },
      20.0);
  EXPECT_NEAR(chezy, manning, 1e-13);
  // a hydraulically smooth bed (KS = 0.03^6, KP far below 1) takes the smooth-wall constant
  EXPECT_EQ(next_constant([] { KepsColumn::manning(0.03); }, 1.0), 9.535);
}

TEST(WallFunction, FrictionFromShearVelocity) {
  // 25 m^3/s through the 50 m^2 section: 0.5 m/s with u* = 0.018075 m/s
  auto after = [](bool mann, double ustar, double q) {
    KepsColumn col;
    if (mann) KepsColumn::manning(0.025);
    QC(2) = QC(3) = q;
    BOTTOM_FRICTION_VELOCITY(3) = ustar;
    FRICTION_FROM_SHEAR_VELOCITY();
    return BOTTOM_FRICTION(3);
  };
  // the coefficient carries the mean velocity with the bed stress u*^2
  const double c = after(false, 0.018075, 25.0);
  EXPECT_NEAR(GRAVITY * 0.5 * 0.5 / (c * c), 0.018075 * 0.018075, 1e-12 * 0.018075 * 0.018075);
  const double n = after(true, 0.018075, 25.0);
  EXPECT_NEAR(GRAVITY * n * n * 0.5 * 0.5 / std::cbrt(2.5), 0.018075 * 0.018075, 1e-9 * 0.018075 * 0.018075);
  // no flow, or a failed solve, leaves the coefficient as it was
  EXPECT_EQ(after(false, 0.018075, 0.0), 50.0);
  EXPECT_EQ(after(false, 0.0, 25.0), 50.0);
  EXPECT_EQ(after(true, 0.0, 25.0), 0.025);
}

// A log-law constant near 9.535 and the velocity at which the residual of the
// first upper-bound try, R(ub) with ub itself, is exactly 0 (segment I, 20
// degC); the constant is set in every segment. 0 when none is found.
double velocity_on_the_root(double zb) {
  for (int j = 0; j < 200; ++j) {
    const double e = 9.535 + 0.001 * j;
    for (int i = 1; i <= KepsColumn::kSegments; ++i) LOG_LAW_CONSTANT(i) = e;
    double u = kNu20 / (e * zb) * std::exp(0.41);
    for (int n = 0; n < 200; ++n) u = std::nextafter(u, 0.0);
    for (int n = 0; n < 400; ++n, u = std::nextafter(u, 1.0))
      if (LOG_LAW_RESIDUAL(u, u, zb, kNu20) == 0.0) return u;
  }
  return 0.0;
}

// The branch loop's choice of closure, read again for every segment.
void step() {
  for (I = 2; I <= 3; ++I) CLOSURE_KIND(1) == "    TKE1" ? KEPS_WALL_CLOSURE() : KEPS_CLOSURE(I);
  I = 3;
}

TEST(WallFunction, FailurePaths) {
  const std::string day = "   100.50000000000000     ";
  const std::string to_tke = " Setting TKE calculation to TKE from TKE1\n";
  struct Case {
    const char* what;
    std::function<void(int kb)> fail;  // the call that fails
    std::string lines;
    bool switches;
  };
  const Case cases[] = {
      {"a bottom velocity too small to bracket (1.5e-20 m/s)",
       [](int kb) {
         bottom_velocity(kb, 1.5e-20);
         step();
       },
       " WALLFUNCTION: LOWER BOUND NOT FOUND IN TKE1 ROUTINE ON JDAY:" + day + "\n" + to_tke, true},
      {"an upper bound exactly on the root",
       [](int kb) {
         I = 2;
         const double u = velocity_on_the_root(0.5);
         ASSERT_GT(u, 0.0);
         bottom_velocity(kb, u);
         step();
       },
       " RTBIS: ROOT MUST BE BRACKETED IN TKE1 ROUTINE ON JDAY:" + day + "\n" + to_tke, true},
      {"a bracket too wide for 70 halvings (0.5 m/s bracketed up to 2e6 m/s)",
       [](int) {
         const double x_lo = kNu20 / (9.535 * 0.5) + 1e-20;
         int halvings = 0;
         EXPECT_NEAR(RTBIS(x_lo, 2e6, 1e-15, 0.5, 0.5, kNu20, &halvings), 0.0180750, 5e-8);
         EXPECT_EQ(halvings, 70);
       },
       " RTBIS: TOO MANY BISECTIONS IN TKE1 ROUTINE ON JDAY:" + day + "\n" + to_tke, true},
      {"a surface condition of 0",
       [](int) {
         TKEBC(1) = 0;
         step();
       },
       " UNKNOWN TKEBC OPTION CHECK TV_CON.NPT\n Setting TKE calculation to TKEBC(JW)=3\n", false},
      {"a surface condition of 4",
       [](int) {
         TKEBC(1) = 4;
         step();
       },
       " UNKNOWN TKEBC OPTION CHECK TV_CON.NPT\n Setting TKE calculation to TKEBC(JW)=3\n", false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    ScratchDir dir;
    KepsColumn col;
    // under the rough-wall law, with the bed of Manning n = 0.03
    KepsColumn::manning(0.03);
    TKE_ROUGH_WALL_ON(1) = true;
    TKE_ROUGHNESS_FACTOR(1) = 20.0;
    c.fail(col.kb());
    step();  // a later step meets no failure
    EXPECT_EQ(read_file("tv.wrn"), c.lines);
    EXPECT_TRUE(WARNING_WRITTEN);
    EXPECT_EQ(CLOSURE_KIND(1).str(), c.switches ? "     TKE" : "    TKE1");
    if (!c.switches) {
      EXPECT_EQ(TKEBC(1), 3);
    }
    for (int i = 2; i <= 3; ++i)
      for (int k = KT; k <= col.kb(); ++k) ASSERT_TRUE(std::isfinite(VERTICAL_EDDY_VISCOSITY(k, i)));
  }
}

TEST(WallFunction, FailedBracketLeavesTheFrictionAndReturnsZero) {
  ScratchDir dir;
  KepsColumn col;
  KepsColumn::manning(0.03);
  TKE_ROUGH_WALL_ON(1) = true;
  TKE_ROUGHNESS_FACTOR(1) = 20.0;
  QC(2) = QC(3) = 1.0;
  bottom_velocity(col.kb(), 1.5e-20);
  KEPS_WALL_CLOSURE();
  EXPECT_EQ(BOTTOM_FRICTION_VELOCITY(3), 0.0);
  EXPECT_EQ(BOTTOM_FRICTION(3), 0.03);
  EXPECT_EQ(LOG_LAW_CONSTANT(3), 9.535);
  EXPECT_EQ(TURBULENT_KINETIC_ENERGY(col.kb(), 3, 1), 1.25e-7);  // 0 before the floors
}

TEST(WallFunction, BisectionFailuresStillUpdateTheRoughWall) {
  // A bound on the root returns the lower bound, and the rough-wall update
  // and the friction coefficient follow from it.
  ScratchDir dir;
  KepsColumn col;
  KepsColumn::manning(0.03);
  TKE_ROUGH_WALL_ON(1) = true;
  TKE_ROUGHNESS_FACTOR(1) = 20.0;
  QC(2) = QC(3) = 1.0;
  const double u = velocity_on_the_root(0.5);
  ASSERT_GT(u, 0.0);
  const double e = LOG_LAW_CONSTANT(3);
  bottom_velocity(col.kb(), u);
  WallFunctionTrace t;
  const double ustar = WALLFUNCTION(&t);
  EXPECT_EQ(t.upper_bound, u);
  EXPECT_EQ(ustar, t.lower_bound);
  EXPECT_EQ(t.halvings, 0);
  // KP = 2.1e-7 x 0.046656 / 1.0227e-6, far below 1: the smooth-wall constant
  EXPECT_NE(e, 9.535);
  EXPECT_EQ(LOG_LAW_CONSTANT(3), 9.535);
}

}  // namespace
}  // namespace tv
