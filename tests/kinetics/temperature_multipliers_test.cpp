// The temperature rate multipliers: the logistic limbs through their end
// points, the falling limb, a near-step limb that would overflow, curves that
// are never evaluated outside their domain, and which groups are computed.
#include <gtest/gtest.h>

#include <cmath>

#include "kinetics/limb_multipliers.h"
#include "kinetics_fixture.h"

namespace tv {
namespace {

using namespace tv::testing;

double rising(double t, double t1, double t2, double k1, double k2) {
  const double l = RISING_LIMB_MULTIPLIER(t, t1, t2, k1, k2);
  return l / (l + 1.0 - k1);
}

double falling(double t, double t3, double t4, double k3, double k4) {
  const double l = FALLING_LIMB_MULTIPLIER(t, t3, t4, k3, k4);
  return l / (l + 1.0 - k4);
}

TEST(TemperatureLimbs, PassThroughTheirEndPointsAsALogisticCurve) {
  struct Case {
    const char* what;
    double got, want, tolerance;
  };
  for (const Case& c : {
           Case{"rising at theta1", rising(5.0, 5.0, 25.0, 0.1, 0.99), 0.1, 1e-15},
           Case{"rising at theta2", rising(25.0, 5.0, 25.0, 0.1, 0.99), 0.99, 1e-15},
           Case{"rising halfway", rising(15.0, 5.0, 25.0, 0.1, 0.99), 0.768338, 5e-7},
           Case{"falling at theta3", falling(30.0, 30.0, 35.0, 0.99, 0.1), 0.99, 1e-15},
           Case{"falling at theta4", falling(35.0, 30.0, 35.0, 0.99, 0.1), 0.1, 1e-15},
           // exp(60.9 x 20) overflows; the factor is 1 long before that.
           Case{"near-step falling limb far below it", falling(10.0, 29.9, 30.0, 0.98, 0.1), 1.0, 0.0},
           Case{"rising limb far above it", rising(40.0, 24.9, 25.0, 0.1, 0.99), 1.0, 0.0},
           Case{"near-step falling limb far above it", falling(40.0, 29.9, 30.0, 0.98, 0.1), 0.0, 1e-200},
       })
    EXPECT_NEAR(c.got, c.want, c.tolerance) << c.what;
  // Written out, the rising factor is k1 e / (1 + k1 (e - 1)).
  const double e = std::exp(std::log(0.99 * 0.9 / (0.1 * 0.01)) / 20.0 * 7.0);
  EXPECT_NEAR(rising(12.0, 5.0, 25.0, 0.1, 0.99), 0.1 * e / (1.0 + 0.1 * (e - 1.0)), 1e-15);
}

// One segment of three layers at 5, 15 and 25 deg C.
class Multipliers : public ::testing::Test {
 protected:
  KineticsBranch branch_{
      1, 1.0, {10.0, 10.0, 10.0}, 1000.0, {.algal = 2, .epiphyton = 1, .macrophyte = 1, .zooplankton = 2}};
  void SetUp() override {
    T1(2, 2) = 5.0;
    T1(3, 2) = 15.0;
    T1(4, 2) = 25.0;
  }
};

TEST_F(Multipliers, FourProcessesTakeTheRisingLimbOfTheirWaterbody) {
  NITRIFICATION_T1(1) = 5.0, NITRIFICATION_T2(1) = 25.0, NITRIFICATION_K1(1) = 0.1, NITRIFICATION_K2(1) = 0.99;
  DENITRIFICATION_T1(1) = 5.0, DENITRIFICATION_T2(1) = 25.0, DENITRIFICATION_K1(1) = 0.2, DENITRIFICATION_K2(1) = 0.9;
  OM_DECAY_T1(1) = 4.0, OM_DECAY_T2(1) = 25.0, OM_DECAY_K1(1) = 0.1, OM_DECAY_K2(1) = 0.99;
  SEDIMENT_DECAY_T1(1) = 15.0, SEDIMENT_DECAY_T2(1) = 25.0, SEDIMENT_DECAY_K1(1) = 0.5, SEDIMENT_DECAY_K2(1) = 0.9;
  KINETICS();
  EXPECT_NEAR(NITRIFICATION_TEMP_FACTOR(2, 2), 0.1, 1e-15);
  EXPECT_NEAR(NITRIFICATION_TEMP_FACTOR(3, 2), 0.768338, 5e-7);
  EXPECT_NEAR(NITRIFICATION_TEMP_FACTOR(4, 2), 0.99, 1e-15);
  EXPECT_NEAR(DENITRIFICATION_TEMP_FACTOR(4, 2), 0.9, 1e-15);
  EXPECT_NEAR(OM_DECAY_TEMP_FACTOR(4, 2), 0.99, 1e-15);
  EXPECT_NEAR(SEDIMENT_DECAY_TEMP_FACTOR(3, 2), 0.5, 1e-15);
  // The cells outside the branch's range keep their values.
  EXPECT_EQ(NITRIFICATION_TEMP_FACTOR(1, 2), 0.0);
  EXPECT_EQ(NITRIFICATION_TEMP_FACTOR(3, 1), 0.0);
}

TEST_F(Multipliers, OrganismsKeepBothLimbsAndTheirProductForTheGroupsComputed) {
  for (int g = 1; g <= 2; ++g) {
    ALGAL_T1(g) = 5.0, ALGAL_T2(g) = 15.0, ALGAL_T3(g) = 20.0, ALGAL_T4(g) = 25.0;
    ALGAL_K1(g) = 0.1, ALGAL_K2(g) = 0.99, ALGAL_K3(g) = 0.99, ALGAL_K4(g) = 0.1;
    ZOOPLANKTON_TEMP_T1(g) = 5.0, ZOOPLANKTON_TEMP_T2(g) = 15.0, ZOOPLANKTON_TEMP_T3(g) = 20.0,
    ZOOPLANKTON_TEMP_T4(g) = 25.0;
    ZOOPLANKTON_TEMP_K1(g) = 0.1, ZOOPLANKTON_TEMP_K2(g) = 0.99, ZOOPLANKTON_TEMP_K3(g) = 0.99,
    ZOOPLANKTON_TEMP_K4(g) = 0.1;
  }
  EPIPHYTON_T1(1) = 5.0, EPIPHYTON_T2(1) = 15.0, EPIPHYTON_T3(1) = 20.0, EPIPHYTON_T4(1) = 25.0;
  EPIPHYTON_K1(1) = 0.1, EPIPHYTON_K2(1) = 0.99, EPIPHYTON_K3(1) = 0.99, EPIPHYTON_K4(1) = 0.1;
  MACROPHYTE_TEMP_T1(1) = 5.0, MACROPHYTE_TEMP_T2(1) = 15.0, MACROPHYTE_TEMP_T3(1) = 20.0, MACROPHYTE_TEMP_T4(1) = 25.0;
  MACROPHYTE_TEMP_K1(1) = 0.1, MACROPHYTE_TEMP_K2(1) = 0.99, MACROPHYTE_TEMP_K3(1) = 0.99, MACROPHYTE_TEMP_K4(1) = 0.1;
  ALGAL_GROUP_ON(1) = true;  // group 2 off
  EPIPHYTON_ON(1, 1) = true;
  MACROPHYTE_GROUP_ON(1, 1) = false;
  ZOOPLANKTON_ON = true;              // every zooplankton group, without a test of its own
  ALGAL_TEMP_FACTOR(3, 2, 2) = -1.0;  // what an earlier pass left
  KINETICS();
  EXPECT_NEAR(ALGAL_TEMP_RISE_FACTOR(2, 2, 1), 0.1, 1e-15);
  EXPECT_NEAR(ALGAL_TEMP_FALL_FACTOR(4, 2, 1), 0.1, 1e-15);
  EXPECT_EQ(ALGAL_TEMP_FACTOR(3, 2, 1), ALGAL_TEMP_RISE_FACTOR(3, 2, 1) * ALGAL_TEMP_FALL_FACTOR(3, 2, 1));
  EXPECT_NEAR(ALGAL_TEMP_FACTOR(3, 2, 1), 0.99 * falling(15.0, 20.0, 25.0, 0.99, 0.1), 1e-15);
  EXPECT_EQ(ALGAL_TEMP_FACTOR(3, 2, 2), -1.0);
  EXPECT_EQ(EPIPHYTON_TEMP_FACTOR(3, 2, 1), ALGAL_TEMP_FACTOR(3, 2, 1));
  EXPECT_EQ(MACROPHYTE_TEMP_FACTOR(3, 2, 1), 0.0);
  EXPECT_EQ(ZOOPLANKTON_TEMP_FACTOR(3, 2, 2), ALGAL_TEMP_FACTOR(3, 2, 1));
  // A second call over the same temperatures changes nothing.
  Array<Real, 3> before{"before"};
  before.allocate(NLAYERS, NSEGMENTS, NALGALGROUPS);
  std::memcpy(before.data(), ALGAL_TEMP_FACTOR.data(), sizeof(double) * static_cast<std::size_t>(before.size()));
  KINETICS();
  EXPECT_TRUE(same_bits(before, ALGAL_TEMP_FACTOR));
}

TEST_F(Multipliers, BlankCurvesAreNeverEvaluatedAndLeaveTheirFill) {
  // Every curve parameter 0, as in a tracer run with blank cards: 0/0 and
  // log(0) would trap under the floating-point traps.
  ALGAL_GROUP_ON(1) = true;
  ALGAL_LIGHT_SATURATION(1) = 75.0;  // the algal pass of the rates divides by it
  ZOOPLANKTON_ON = true;
  KINETICS();
  KINETIC_RATES();
  for (auto* a :
       {&NITRIFICATION_TEMP_FACTOR, &DENITRIFICATION_TEMP_FACTOR, &OM_DECAY_TEMP_FACTOR, &SEDIMENT_DECAY_TEMP_FACTOR})
    for (double v : *a) EXPECT_EQ(v, 0.0) << a->name();
  for (double v : ALGAL_TEMP_FACTOR) EXPECT_EQ(v, 0.0);
  for (double v : ZOOPLANKTON_TEMP_FACTOR) EXPECT_EQ(v, 0.0);
}

TEST(MultipliersEdges, EmptyRangesChangeNothing) {
  // A branch whose last segment precedes its first, and a segment whose
  // bottom lies above the surface layer.
  KineticsBranch b(3, 1.0, {10.0, 10.0});
  NITRIFICATION_T1(1) = 5.0, NITRIFICATION_T2(1) = 25.0, NITRIFICATION_K1(1) = 0.1, NITRIFICATION_K2(1) = 0.99;
  KineticsBranch::temperature(20.0);
  KBOT(3) = 1;
  NITRIFICATION_TEMP_FACTOR(2, 3) = -1.0;
  OXIC_SWITCH(2, 3) = -1.0;
  CURRENT_UPSTREAM_SEGMENT = 4;
  CURRENT_DOWNSTREAM_SEGMENT = 3;
  KINETICS();
  KINETIC_RATES();
  EXPECT_EQ(NITRIFICATION_TEMP_FACTOR(2, 2), 0.0);
  EXPECT_EQ(OXIC_SWITCH(2, 4), 0.0);
  CURRENT_UPSTREAM_SEGMENT = 2;
  CURRENT_DOWNSTREAM_SEGMENT = 4;
  KINETICS();
  KINETIC_RATES();
  EXPECT_GT(NITRIFICATION_TEMP_FACTOR(2, 2), 0.0);
  EXPECT_EQ(NITRIFICATION_TEMP_FACTOR(2, 3), -1.0);
  EXPECT_EQ(OXIC_SWITCH(2, 3), -1.0);
}

}  // namespace
}  // namespace tv
