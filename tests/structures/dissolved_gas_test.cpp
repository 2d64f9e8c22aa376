// Oxygen below a structure: the fresh-water saturation against the published
// table, the two percent-of-saturation equations with their 145 % cap and
// their floor at saturation (and no overflow for huge exponents), and the
// deficit ratio of a fall.
#include <gtest/gtest.h>

#include "common/model_arrays.h"
#include "setup/grid_fixture.h"
#include "structures/dissolved_gas_below_structure.h"

namespace tv {
namespace {

using namespace tv::testing;

class DissolvedGas : public ::testing::Test {
 protected:
  DissolvedGas() : arrays_(dimensions()) {}
  static DimensionTuple dimensions() {
    DimensionTuple d;
    d.waterbodies = d.branches = 1;
    d.segments = 3;
    d.layers = 3;
    d.spillways = d.gates = 1;
    return d;
  }
  // The oxygen below spillway 1 (or gate 1) at 20 deg C and pressure ratio 1.
  static double below(int equation, double k1, double k2, double k3, double q, double arriving = 0.0,
                      double t = 20.0, int kind = 0) {
    SPILLWAY_GAS_EQUATION(1) = GATE_GAS_EQUATION(1) = equation;
    SPILLWAY_GAS_COEFF_A(1) = GATE_GAS_COEFF_A(1) = k1;
    SPILLWAY_GAS_COEFF_B(1) = GATE_GAS_COEFF_B(1) = k2;
    SPILLWAY_GAS_COEFF_C(1) = GATE_GAS_COEFF_C(1) = k3;
    QSPILL(1) = QGATE(1) = q;
    double c = arriving;
    DISSOLVED_GAS_BELOW_STRUCTURE(1.0, kind, 1, t, c);
    return c;
  }

 private:
  ModelArrays arrays_;
};

TEST_F(DissolvedGas, saturation_matches_the_fresh_water_table) {
  // Equation 1 with no gain gives saturation itself.
  const double table[][2] = {{0.0, 14.621}, {10.0, 11.288}, {20.0, 9.092}, {30.0, 7.559}};
  for (const auto& row : table) EXPECT_NEAR(below(1, 0.0, 0.0, 0.0, 100.0, 0.0, row[0]), row[1], 0.005) << row[0];
}

TEST_F(DissolvedGas, percent_of_saturation_capped_and_floored) {
  struct Row {
    const char* what;
    int equation;
    double k1, k2, k3, expected;
  } rows[] = {
      {"equation 1, 103.5 %", 1, 1.0, 100.0, 0.0, 9.41653},
      {"equation 1 above the cap", 1, 1.0, 150.0, 0.0, 13.18825},
      {"equation 1 below saturation", 1, 1.0, 50.0, 0.0, 9.09534},
      {"equation 2, infinite positive term: the cap", 2, 1.0, 1.0, 1000.0, 13.18825},
      {"equation 2, infinite negative term: saturation", 2, 1.0, -1.0, 1000.0, 9.09534},
      {"equation 2 without the term: k1 percent", 2, 120.0, 0.0, 1000.0, 1.2 * 9.09534},
  };
  for (const Row& r : rows) {
    EXPECT_NEAR(below(r.equation, r.k1, r.k2, r.k3, 100.0, 3.0), r.expected, 5e-6) << r.what;
    EXPECT_NEAR(below(r.equation, r.k1, r.k2, r.k3, 100.0, 3.0, 20.0, 1), r.expected, 5e-6) << r.what << " (gate)";
  }
}

TEST_F(DissolvedGas, deficit_ratio_of_a_fall) {
  // k1 = k2 = 1, a fall of 2 m at 20 deg C: r = 2.138176.
  EXPECT_NEAR(below(3, 1.0, 1.0, 2.0, 100.0, 6.0), 7.64769, 5e-6);
  // Any other equation number is this form too; r = 1 passes the water unchanged.
  EXPECT_EQ(below(0, 1.0, 0.0, 2.0, 100.0, 6.0), 6.0);
  // Water at saturation stays there.
  const double s = below(1, 0.0, 0.0, 0.0, 100.0);
  EXPECT_NEAR(below(7, 1.0, 1.0, 2.0, 100.0, s), s, 1e-12);
}

}  // namespace
}  // namespace tv
