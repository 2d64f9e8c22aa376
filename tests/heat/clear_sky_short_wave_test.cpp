// The sun over a waterbody and the clear-sky short wave: solar altitudes,
// day lengths and the daily total against published values.
#include <gtest/gtest.h>

#include <cmath>

#include "common/model_arrays.h"
#include "common/run_state.h"
#include "heat/clear_sky_short_wave.h"
#include "setup/grid_fixture.h"

namespace tv {
namespace {

using namespace tv::testing;

class SunOverWaterbody : public ::testing::Test {
 protected:
  SunOverWaterbody() : arrays_(tuple()) {
    JW = 1;
    LATITUDE(1) = 45.0;
    LONGITUDE(1) = 90.0;  // on its time meridian: no offset
    CLOUD(1) = 0.0;
  }
  static DimensionTuple tuple() {
    DimensionTuple d;
    d.waterbodies = d.branches = d.segments = d.layers = 1;
    return d;
  }
  // Julian day of solar noon (hour angle 0) of the whole day `day`.
  static double noon(int day) {
    SOLAR_POSITION(day + 0.5);
    return day + (12.0 - EQUATION_OF_TIME) / 24.0;
  }
  // Hours between sunrise and sunset of the whole day `day`, by bisection on
  // the sign of the altitude on each side of noon.
  static double day_length(int day) {
    const double n = noon(day);
    auto crossing = [](double lit, double dark) {
      for (int it = 0; it < 60; ++it) {
        const double mid = 0.5 * (lit + dark);
        SOLAR_POSITION(mid);
        (SUN_ALTITUDE(1) > 0.0 ? lit : dark) = mid;
      }
      return 0.5 * (lit + dark);
    };
    return (crossing(n, day + 0.999999) - crossing(n, day + 0.0)) * 24.0;
  }
  ModelArrays arrays_;
};

TEST_F(SunOverWaterbody, AltitudesAndDayLengthsMatchPublishedValues) {
  // Noon of the summer solstice at 40 N: 90 - latitude + declination.
  LATITUDE(1) = 40.0;
  SOLAR_POSITION(noon(172));
  EXPECT_NEAR(HOUR_ANGLE(1), 0.0, 1e-12);
  EXPECT_NEAR(SUN_DECLINATION(1), 0.409315, 5e-7);
  EXPECT_NEAR(SUN_DECLINATION(1), 0.4090, 5e-4) << "FAO-56 declination of day 172";
  EXPECT_NEAR(SUN_ALTITUDE(1), 73.452, 5e-4);
  EXPECT_NEAR(SUN_ALTITUDE(1), 90.0 - 40.0 + SUN_DECLINATION(1) * 57.2957795, 5e-4);

  // 45 N, 90 W at noon of the clock on day 172.
  LATITUDE(1) = 45.0;
  SOLAR_POSITION(172.5);
  EXPECT_NEAR(SUN_ALTITUDE(1), 68.450, 5e-4);
  EXPECT_NEAR(HOUR_ANGLE(1), -0.0061192, 5e-8);

  // Near the equinox the noon sun stands at 90 - latitude.
  SOLAR_POSITION(noon(80));
  EXPECT_NEAR(SUN_ALTITUDE(1), 44.934, 5e-4);

  // Day lengths at 45 N (FAO-56: 15.42 h and 8.58 h).
  EXPECT_NEAR(day_length(172), 15.428, 5e-4);
  EXPECT_NEAR(day_length(172), 15.42, 0.01);
  EXPECT_NEAR(day_length(355), 8.578, 5e-4);
  EXPECT_NEAR(day_length(355), 8.58, 0.01);
}

TEST_F(SunOverWaterbody, ShortWaveFollowsTheSunAndTheClouds) {
  // Through the solstice day at 45 N in steps of 10 s: nothing while the sun
  // is down, whatever the cloud; the day's clear-sky total is 28.89 MJ/m^2
  // (FAO-56's 0.75 Ra is 31.4 MJ/m^2); full cloud leaves 0.35 of it.
  const int steps = 8640;
  double total = 0.0;
  for (int n = 0; n < steps; ++n) {
    const double d = 172.0 + (n + 0.5) / steps;
    CLOUD(1) = 10.0;
    CLEAR_SKY_SHORT_WAVE(d);
    const double cloudy = SRON(1);
    CLOUD(1) = 0.0;
    CLEAR_SKY_SHORT_WAVE(d);
    if (SUN_ALTITUDE(1) <= 0.0) {
      ASSERT_EQ(SRON(1), 0.0) << d;
      ASSERT_EQ(cloudy, 0.0) << d;
    } else {
      ASSERT_GT(SRON(1), 0.0) << d;
      ASSERT_NEAR(cloudy, 0.35 * SRON(1), 1e-12 * SRON(1)) << d;
    }
    total += SRON(1) * 86400.0 / steps;
  }
  EXPECT_NEAR(total / 1e6, 28.89, 28.89e-3);
  EXPECT_LT(total / 1e6, 31.4);
}

TEST(SolarDayOfYear, EveryFourthYearAddsADay) {
  struct Case {
    double d;
    int32_t iday;
  } cases[] = {
      {1.5, 1}, {364.9, 364},
      {365.5, 0},  // the count's year is 365 days long: the day angle wraps by 2 pi
      {1459.9, 364}, {1460.0, 1}, {1461.5, 2}, {2921.0, 3}};
  for (const auto& c : cases) EXPECT_EQ(solar_day_of_year(c.d), c.iday) << c.d;
}

}  // namespace
}  // namespace tv
