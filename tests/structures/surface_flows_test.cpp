// Flows through the water surface of a branch: evaporation from the surface
// cell by the power-law and the virtual-temperature wind functions,
// precipitation and the distributed tributary into it.
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "column_fixture.h"
#include "structures/branch_sources.h"

namespace tv {
namespace {

using namespace tv::testing;

// Segment 2 as a surface 100 m wide and 1000 m long: water 20 deg C, dew
// point 10 deg C, air 15 deg C, 3 m/s at 2 m, wind function 9.2 + 0.46 W^2.
class SurfaceFlows : public ::testing::Test {
 protected:
  void SetUp() override {
    SEGMENT_LENGTH(COLUMN) = 1000.0;
    CELL_WIDTH(2, COLUMN) = 100.0;
    T2(2, COLUMN) = 20.0;
    TDEW(1) = 10.0;
    TAIR(1) = 15.0;
    WIND_AT_2M(COLUMN) = 3.0;
    WIND_FUNCTION_A(1) = 9.2;
    WIND_FUNCTION_B(1) = 0.46;
    WIND_FUNCTION_EXPONENT(1) = 2.0;
    CELL_SOURCE_FLOW.fill(0.0);
  }
  double evaporate() {
    CELL_SOURCE_FLOW.fill(0.0);
    EVAPORATION();
    EXPECT_EQ(EV(1), EV_SEGMENT(COLUMN));
    EXPECT_EQ(CELL_SOURCE_FLOW(2, COLUMN), -EV_SEGMENT(COLUMN));
    return EV_SEGMENT(COLUMN);
  }
  Column column_;
};

TEST_F(SurfaceFlows, PowerLawEvaporationOfAWarmSurface) {
  // f = 13.34 W/m^2/mmHg and beta = 0.845 mmHg/degC: a latent flux of 112.72 W/m^2.
  const double ev = evaporate();
  EXPECT_NEAR(ev, 0.845 * 10.0 * 13.34 * 1.0e5 / 2.45e9, 1e-17);
  EXPECT_NEAR(ev, 4.6009e-3, 5e-8);
  EXPECT_NEAR(ev / 1.0e5 * 86400.0 * 1000.0, 3.975, 5e-4);  // mm a day
  for (int k = 3; k <= NLAYERS; ++k) EXPECT_EQ(CELL_SOURCE_FLOW(k, COLUMN), 0.0);
}

TEST_F(SurfaceFlows, VirtualTemperatureWindFunction) {
  VIRTUAL_TEMP_WIND_FUNCTION_ON(1) = true;
  // D = 6.2526 K between the virtual temperatures: f = 19.394.
  EXPECT_NEAR(evaporate(), 6.6889e-3, 5e-8);
  // Calm air: only the free-convection term, 3.59 D^0.3333333.
  WIND_AT_2M(COLUMN) = 0.0;
  const double calm = evaporate();
  EXPECT_GT(calm, 0.0);
  EXPECT_NEAR(calm / (0.845 * 10.0 * 1.0e5 / 2.45e9), 3.59 * std::pow(6.2526, 0.3333333), 2e-4);
  // A dew point below 0 over open water: the vapour pressure over ice in the air.
  TDEW(1) = -5.0;
  WIND_AT_2M(COLUMN) = 3.0;
  EXPECT_GT(evaporate(), 0.0);
}

TEST_F(SurfaceFlows, NoEvaporationBelowTheDewPointOrUnderIce) {
  for (bool vt : {false, true}) {
    VIRTUAL_TEMP_WIND_FUNCTION_ON(1) = vt;
    T2(2, COLUMN) = 8.0;
    EXPECT_EQ(evaporate(), 0.0) << vt;
    T2(2, COLUMN) = 20.0;
    ICE_COVERED(COLUMN) = true;
    EXPECT_EQ(evaporate(), 0.0) << vt;
    ICE_COVERED(COLUMN) = false;
  }
}

TEST_F(SurfaceFlows, PrecipitationOfTenMillimetresADay) {
  PR(1) = 1.15741e-7;
  PRECIPITATION();
  EXPECT_EQ(SEGMENT_PRECIPITATION_FLOW(COLUMN), 1.15741e-7 * 100.0 * 1000.0);
  EXPECT_EQ(BRANCH_PRECIPITATION_FLOW(1), SEGMENT_PRECIPITATION_FLOW(COLUMN));
  EXPECT_EQ(CELL_SOURCE_FLOW(2, COLUMN), SEGMENT_PRECIPITATION_FLOW(COLUMN));
  EXPECT_NEAR(SEGMENT_PRECIPITATION_FLOW(COLUMN) / 1.0e5 * 86400.0, 0.010, 1e-7);  // m a day
}

// Three segments of surface areas 1, 2 and 1 (x 20000 m^2) share 8 m^3/s.
TEST(DistributedTributary, SharedBySurfaceArea) {
  DimensionTuple d = column_dimensions();
  d.segments = 5;
  Column c(d);
  CURRENT_DOWNSTREAM_SEGMENT = 4;
  for (int i = 2; i <= 4; ++i) {
    SEGMENT_LENGTH(i) = 1000.0;
    CELL_WIDTH(2, i) = i == 3 ? 40.0 : 20.0;
  }
  QDTR(1) = 8.0;
  CELL_SOURCE_FLOW.fill(0.0);
  DISTRIBUTED_TRIBUTARY();
  const std::vector<double> want = {2.0, 4.0, 2.0};
  for (int i = 2; i <= 4; ++i) {
    EXPECT_DOUBLE_EQ(SEGMENT_DISTRIBUTED_TRIBUTARY_FLOW(i), want[static_cast<std::size_t>(i - 2)]);
    EXPECT_EQ(CELL_SOURCE_FLOW(2, i), SEGMENT_DISTRIBUTED_TRIBUTARY_FLOW(i));
    EXPECT_EQ(CELL_SOURCE_FLOW(3, i), 0.0);
  }
}

}  // namespace
}  // namespace tv
