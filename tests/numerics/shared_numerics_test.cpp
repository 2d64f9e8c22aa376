// The two numerics every implicit and density-driven part of the model
// shares: the density of water against published table values, and the
// tridiagonal solver on systems with known solutions.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <vector>

#include "numerics/tridiagonal_solve.h"
#include "numerics/water_density.h"
#include "setup/grid_fixture.h"

namespace tv {
namespace {

using namespace tv::testing;

class WaterDensity : public ::testing::Test {
 protected:
  WaterDensity() : arrays_(tuple()) {
    JW = 1;
    SUSPENDED_SOLIDS_ON = false;
  }
  ~WaterDensity() override { SUSPENDED_SOLIDS_ON = false; }
  static DimensionTuple tuple() {
    DimensionTuple d;
    d.waterbodies = d.branches = d.segments = 1;
    d.layers = 3;
    return d;
  }
  static double rho(double t, double s = 0.0, double ss = 0.0) { return WATER_DENSITY(t, s, ss); }
  ModelArrays arrays_;
};

TEST_F(WaterDensity, PureWaterMatchesTheTables) {
  EXPECT_EQ(rho(0.0), 0.842594 + 999.0);
  const struct {
    double t, rho;
  } table[] = {{0, 999.842594}, {4, 999.974958}, {10, 999.702082}, {20, 998.206319}, {30, 995.651134}};
  for (const auto& c : table) EXPECT_NEAR(rho(c.t), c.rho, 5e-7) << c.t << " degC";
  // densest just below 4 degC
  EXPECT_GT(rho(3.98), rho(3.5));
  EXPECT_GT(rho(3.98), rho(4.5));
  // neither water type: dissolved solids and salinity change nothing
  EXPECT_EQ(rho(20.0, 500.0), rho(20.0));
}

TEST_F(WaterDensity, SaltFreshAndSuspendedSolids) {
  SALT(1) = true;
  EXPECT_NEAR(rho(5.0, 35.0), 1027.67547, 5e-6);
  EXPECT_NEAR(rho(25.0, 35.0), 1023.34306, 5e-6);
  SALT(1) = false;
  FRESH(1) = true;
  EXPECT_NEAR(rho(20.0, 500.0), 998.588649, 5e-7);
  EXPECT_NEAR(rho(0.0, 1.0) - rho(0.0), 8.221e-4, 1e-12);
  EXPECT_LT(rho(20.0, 1.0) - rho(20.0), 8.221e-4);
  EXPECT_EQ(rho(20.0, 0.0, 100.0), rho(20.0));  // suspended solids off
  SUSPENDED_SOLIDS_ON = true;
  EXPECT_NEAR(rho(20.0, 0.0, 100.0) - rho(20.0), 0.062, 1e-12);
}

// Columns are 1-based: element 0 of each vector is row 1.
void solve(std::vector<double>& lo, std::vector<double>& di, std::vector<double>& up, std::vector<double>& rhs,
           int first, int last, std::vector<double>& x) {
  TRIDIAGONAL_SOLVE(lo.data(), di.data(), up.data(), rhs.data(), first, last, static_cast<int>(x.size()),
                    x.data());
}

TEST(TridiagonalSolve, KnownSolutions) {
  const double inf = std::numeric_limits<double>::infinity();
  // rows 1-4; the unread corners hold infinities
  std::vector<double> lo{inf, 1, 1, 1}, di{4, 4, 4, 4}, up{1, 1, 1, inf}, rhs{5, 6, 6, 5}, x(4, -7.0);
  solve(lo, di, up, rhs, 1, 4, x);
  EXPECT_EQ(x, (std::vector<double>{1, 1, 1, 1}));

  // one row
  std::vector<double> y(4, -7.0);
  solve(lo, di, up, rhs, 3, 3, y);
  EXPECT_EQ(y, (std::vector<double>{-7, -7, 1.5, -7}));

  // two rows starting below row 1; rows outside are neither read nor written
  std::vector<double> lo2{inf, inf, 2, inf}, di2{inf, 3, 5, inf}, up2{inf, 1, inf, inf}, rhs2{inf, 5, 12, inf};
  std::vector<double> z(4, -7.0);
  solve(lo2, di2, up2, rhs2, 2, 3, z);
  const double b = 5 - (2.0 / 3.0) * 1;
  const double x3 = (12 - (2.0 / 3.0) * 5) / b;
  EXPECT_EQ(z[2], x3);
  EXPECT_EQ(z[1], (5 - 1 * x3) / 3);
  EXPECT_EQ(z[0], -7.0);
  EXPECT_EQ(z[3], -7.0);

  // first > last leaves the result alone
  std::vector<double> w(4, -7.0);
  solve(lo, di, up, rhs, 3, 2, w);
  EXPECT_EQ(w, (std::vector<double>(4, -7.0)));
}

}  // namespace
}  // namespace tv
