// Per-day rates become per-second rates once per run, only with constituents;
// the branch slopes give angle, sine and cosine in every run.
#include <gtest/gtest.h>

#include <cmath>

#include "common/named_views.h"
#include "setup/setup_fixture.h"
#include "setup/setup_phases.h"

namespace tv {
namespace {

class ConvertRates : public testing::SetupTest {
 protected:
  void SetUp() override {
    auto d = testing::one_of_each();
    d.waterbodies = 2;
    d.branches = 2;
    d.segments = 10;
    d.epiphyton = 2;
    build(d);
    branches({{2, 3}, {6, 8}});
    waterbodies({{1, 1}, {2, 2}});
    ALGAL_SETTLING_RATE(1) = 1.0;
    SOLIDS_SETTLING_RATE(1) = -0.5;
    LDOM_DECAY_RATE(2) = 0.1;
    CBOD_SETTLING_RATE(1) = 2.0;
    ZOOPLANKTON_MORTALITY_RATE(1) = 0.2;
    EPIPHYTON_FIFTH_RATE(2) = 8.64;
    SEDIMENT_OXYGEN_DEMAND.fill(0.5);
    SEDIMENT_OXYGEN_DEMAND_FACTOR(1) = 2.0;
    SEDIMENT_OXYGEN_DEMAND_FACTOR(2) = 1.0;
    BRANCH_SLOPE(1) = 0.0;
    BRANCH_SLOPE(2) = 0.005;
    EPIPHYTON_RATE_5.fill(-1.0);
  }
};

TEST_F(ConvertRates, per_day_to_per_second_with_constituents) {
  CONSTITUENTS_ON = true;
  CONVERT_RATES();
  EXPECT_EQ(ALGAL_SETTLING_RATE(1), 1.0 / 86400.0);
  EXPECT_EQ(SOLIDS_SETTLING_RATE(1), -0.5 / 86400.0);
  EXPECT_EQ(LDOM_DECAY_RATE(2), 0.1 / 86400.0);
  EXPECT_EQ(CBOD_SETTLING_RATE(1), 2.0 / 86400.0);
  EXPECT_EQ(ZOOPLANKTON_MORTALITY_RATE(1), 0.2 / 86400.0);
  // Divided first, then scaled by the waterbody's factor; from the boundary
  // segment before a waterbody to the one after it.
  EXPECT_EQ(SEDIMENT_OXYGEN_DEMAND(1), 0.5 / 86400.0 * 2.0);
  EXPECT_EQ(SEDIMENT_OXYGEN_DEMAND(4), 0.5 / 86400.0 * 2.0);
  EXPECT_EQ(SEDIMENT_OXYGEN_DEMAND(5), 0.5 / 86400.0);
  EXPECT_EQ(SEDIMENT_OXYGEN_DEMAND(9), 0.5 / 86400.0);
  EXPECT_EQ(SEDIMENT_OXYGEN_DEMAND(10), 0.5);  // in no waterbody's range
  // The fifth epiphyton rate, per second, in every cell of its group.
  for (int64_t i = 1; i <= NSEGMENTS; ++i)
    for (int64_t k = 1; k <= NLAYERS; ++k) {
      EXPECT_EQ(EPIPHYTON_RATE_5(k, i, 2), 8.64 / 86400.0);
      EXPECT_EQ(EPIPHYTON_RATE_5(k, i, 1), 0.0);
    }
}

TEST_F(ConvertRates, without_constituents_only_the_slopes) {
  CONSTITUENTS_ON = false;
  CONVERT_RATES();
  EXPECT_EQ(ALGAL_SETTLING_RATE(1), 1.0);
  EXPECT_EQ(SEDIMENT_OXYGEN_DEMAND(2), 0.5);
  EXPECT_EQ(EPIPHYTON_RATE_5(1, 1, 2), -1.0);
  EXPECT_EQ(SLOPE_ANGLE(1), 0.0);
  EXPECT_EQ(SLOPE_SINE(1), 0.0);
  EXPECT_EQ(SLOPE_COSINE(1), 1.0);
  EXPECT_EQ(SLOPE_ANGLE(2), std::atan(0.005));
  EXPECT_EQ(SLOPE_SINE(2), std::sin(std::atan(0.005)));
  EXPECT_EQ(SLOPE_COSINE(2), std::cos(std::atan(0.005)));
}

}  // namespace
}  // namespace tv
