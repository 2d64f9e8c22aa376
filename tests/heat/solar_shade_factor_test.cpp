// Shading of a segment's surface by the topography and by the bank trees.
// The worked channel: on the summer solstice at 45 N, 90 W, at 12:00 the sun
// stands 68.45 degrees high at an azimuth of 3.124 rad; the channel has the
// orientation pi/2 and is 10 m wide; trees on its left bank stand 20 m above
// the water, 5 m from the centre line, with a shade density of 0.8. Their
// shadow covers 7.897 m of the surface.
#include <gtest/gtest.h>

#include <cmath>
#include <functional>

#include "common/calendar.h"
#include "common/constants.h"
#include "common/model_arrays.h"
#include "common/run_state.h"
#include "heat/clear_sky_short_wave.h"
#include "heat/solar_shade_factor.h"
#include "setup/grid_fixture.h"

namespace tv {
namespace {

using namespace tv::testing;

class ShadedChannel : public ::testing::Test {
 protected:
  ShadedChannel() : arrays_(tuple()) {}
  static DimensionTuple tuple() {
    DimensionTuple d;
    d.waterbodies = d.branches = d.segments = 1;
    d.layers = 3;
    return d;
  }
  // The worked channel at noon of day 172.
  static void worked_channel() {
    JW = 1;
    I = 1;
    KT = 2;
    JDAY = 172.5;
    DAY_OF_YEAR = 172;
    SW_FROM_FILE(1) = false;
    LATITUDE(1) = 45.0;
    LONGITUDE(1) = 90.0;
    CLEAR_SKY_SHORT_WAVE(JDAY);
    SEGMENT_ORIENTATION(1) = PI / 2.0;
    ELWS(1) = 100.0;
    CELL_WIDTH(2, 1) = 10.0;
    for (int j = 1; j <= 18; ++j) TOPOGRAPHIC_ANGLE(1, j) = 0.0;
    trees(120.0, 5.0, 0.0, 0.0);
    SHADE_DENSITY_LEFT(1) = SHADE_DENSITY_RIGHT(1) = 0.8;
    SHADE_DENSITY_LEFT_IN_PERIOD(1) = SHADE_DENSITY_RIGHT_IN_PERIOD(1) = 0.5;
    SHADE_PERIOD_START_DAY(1) = 100.0;
    SHADE_PERIOD_END_DAY(1) = 250.0;
    DAY_OF_YEAR = 50;
    SHADE(1) = -1.0;
  }
  // Tree tops (m) and distances from the centre line (m) of both banks.
  static void trees(double left_top, double left_dist, double right_top, double right_dist) {
    TREE_TOP_ELEVATION_LEFT(1) = left_top;
    VEGETATION_DISTANCE_LEFT(1) = left_dist;
    TREE_TOP_ELEVATION_RIGHT(1) = right_top;
    VEGETATION_DISTANCE_RIGHT(1) = right_dist;
  }
  // A sun set by hand: altitude (degrees), declination and hour angle (rad).
  static void sun(double altitude, double declination, double hour_angle, double latitude) {
    SUN_ALTITUDE(1) = altitude;
    SUN_DECLINATION(1) = declination;
    HOUR_ANGLE(1) = hour_angle;
    LATITUDE(1) = latitude;
  }
  // Suns whose azimuth comes out exactly due south (pi) or due north: 0
  // before noon, 2 pi after (the direction cosine runs past -1 or +1). At
  // the equator at the equinox, a sun 45 degrees high stands at pi/2 before
  // noon and at 3 pi/2 after.
  static void sun_due_south() { sun(45.0, -0.5, -0.01, 80.0); }
  static void sun_due_north(double hour_angle) { sun(45.0, 0.5, hour_angle, -80.0); }
  ModelArrays arrays_;
};

TEST_F(ShadedChannel, ShadeOfTopographyAndBankTrees) {
  const double south = std::acos(-1.0);
  struct Row {
    const char* what;
    std::function<void()> setup;
    double shade;
  } rows[] = {
      {"worked shadow: 7.897 m of 10 m at density 0.8", [] {}, 1.0 - 0.8 * 7.897 / 10.0},
      {"shadow wider than the surface: 1 - density", [] { trees(150.0, 5.0, 0.0, 0.0); }, 0.2},
      {"shadow short of the water", [] { trees(102.0, 7.0, 0.0, 0.0); }, 1.0},
      {"tree tops below the water", [] { trees(99.0, 5.0, 0.0, 0.0); }, 1.0},
      {"trees on the bank away from the sun", [] { trees(0.0, 0.0, 150.0, 5.0); }, 1.0},
      {"sun below the horizon", [] { SUN_ALTITUDE(1) = -0.5; }, 0.0},
      {"sun behind the topography of its sector",
       [] {
         TOPOGRAPHIC_ANGLE(1, 9) = TOPOGRAPHIC_ANGLE(1, 10) = 1.3;
         trees(150.0, 5.0, 0.0, 0.0);
       },
       0.1},
      {"orientation 3 pi/2: the right bank shades",
       [] {
         SEGMENT_ORIENTATION(1) = 3.0 * PI / 2.0;
         trees(0.0, 0.0, 150.0, 5.0);
       },
       0.2},
      {"orientation 3 pi/2: the left bank does not",
       [] {
         SEGMENT_ORIENTATION(1) = 3.0 * PI / 2.0;
         trees(150.0, 5.0, 0.0, 0.0);
       },
       1.0},
      {"first day of the density period: the density outside it",
       [] {
         trees(150.0, 5.0, 0.0, 0.0);
         DAY_OF_YEAR = 100;
       },
       0.2},
      {"last day of the density period: the density within it",
       [] {
         trees(150.0, 5.0, 0.0, 0.0);
         DAY_OF_YEAR = 250;
       },
       0.5},
      {"sun along the channel: azimuth = orientation",
       [=] {
         sun_due_south();
         SEGMENT_ORIENTATION(1) = south;
         trees(150.0, 5.0, 150.0, 5.0);
       },
       1.0},
      {"sun along the channel: azimuth + pi = orientation",
       [=] {
         sun_due_south();
         SEGMENT_ORIENTATION(1) = south + PI;
         trees(150.0, 5.0, 150.0, 5.0);
       },
       1.0},
      {"sun along the channel: azimuth = orientation + pi",
       [] {
         sun_due_north(0.01);
         SEGMENT_ORIENTATION(1) = PI;
         trees(150.0, 5.0, 150.0, 5.0);
       },
       1.0},
      {"sun due north before noon: azimuth 0 is 2 pi, along a channel of orientation 2 pi",
       [] {
         sun_due_north(-0.01);
         SEGMENT_ORIENTATION(1) = 2.0 * PI;
         trees(150.0, 5.0, 150.0, 5.0);
       },
       1.0},
      {"sun due north before noon: behind the northern horizon of sector 1",
       [] {
         sun_due_north(-0.01);
         TOPOGRAPHIC_ANGLE(1, 1) = 1.0;
       },
       0.1},
      {"orientation 0 is 2 pi: a sun due north after noon shines along the channel",
       [] {
         sun_due_north(0.01);
         SEGMENT_ORIENTATION(1) = 0.0;
         trees(150.0, 5.0, 150.0, 5.0);
       },
       1.0},
      {"orientation 0 is 2 pi: the left bank shades a sun at azimuth pi/2",
       [] {
         sun(45.0, 0.0, -0.5, 0.0);
         SEGMENT_ORIENTATION(1) = 0.0;
         trees(150.0, 5.0, 0.0, 0.0);
       },
       0.2},
      {"orientation 0 is 2 pi: the right bank shades a sun at azimuth 3 pi/2",
       [] {
         sun(45.0, 0.0, 0.5, 0.0);
         SEGMENT_ORIENTATION(1) = 0.0;
         trees(0.0, 0.0, 150.0, 5.0);
       },
       0.2},
      {"orientation -3 pi/2 is pi/2: the worked shadow", [] { SEGMENT_ORIENTATION(1) = -3.0 * PI / 2.0; },
       1.0 - 0.8 * 7.897 / 10.0},
      {"sun on the horizon, trees above the water: the whole width",
       [] {
         SUN_ALTITUDE(1) = 0.0;
         for (int j = 1; j <= 18; ++j) TOPOGRAPHIC_ANGLE(1, j) = -0.1;
       },
       0.2},
      {"sun on the horizon, trees level with the water: no shadow",
       [] {
         SUN_ALTITUDE(1) = 0.0;
         for (int j = 1; j <= 18; ++j) TOPOGRAPHIC_ANGLE(1, j) = -0.1;
         trees(100.0, 5.0, 0.0, 0.0);
       },
       1.0},
  };
  for (const auto& r : rows) {
    worked_channel();
    r.setup();
    SOLAR_SHADE_FACTOR();
    EXPECT_NEAR(SHADE(1), r.shade, 5e-5) << r.what;
  }
}

TEST_F(ShadedChannel, AzimuthAboveTheLastSectorRunsBackToTheFirst) {
  // A sun 30 degrees high at an azimuth 0.001 rad past the last sector's
  // bound (5.93412), over a horizon of 0.5233 rad in sector 18: the horizon
  // rises above the sun only if it climbs towards sector 1.
  const double az = 5.93412 + 0.001;
  const double altitude = 30.0;
  struct Row {
    double sector_1;
    double shade;
  } rows[] = {{1.5, 0.1}, {0.0, 1.0}};
  for (const auto& r : rows) {
    worked_channel();
    trees(0.0, 0.0, 0.0, 0.0);
    sun(altitude, std::asin(std::cos(2.0 * PI - az) * std::cos(altitude / 57.2957795)), 0.1, 0.0);
    TOPOGRAPHIC_ANGLE(1, 18) = 0.5233;
    TOPOGRAPHIC_ANGLE(1, 17) = 0.5233;
    TOPOGRAPHIC_ANGLE(1, 1) = r.sector_1;
    SOLAR_SHADE_FACTOR();
    EXPECT_NEAR(SHADE(1), r.shade, 1e-12) << "sector 1 horizon " << r.sector_1;
  }
}

TEST_F(ShadedChannel, ShortWaveFromFileStillPlacesTheSun) {
  // With the short wave read from the file, the shading computes the solar
  // position of JDAY itself and leaves the file's short wave alone.
  worked_channel();
  SW_FROM_FILE(1) = true;
  SRON(1) = 612.5;
  sun(-10.0, 0.0, 0.0, 45.0);
  SOLAR_SHADE_FACTOR();
  EXPECT_NEAR(SHADE(1), 1.0 - 0.8 * 7.897 / 10.0, 5e-5);
  EXPECT_NEAR(SUN_ALTITUDE(1), 68.450, 5e-4);
  EXPECT_EQ(SRON(1), 612.5);
}

}  // namespace
}  // namespace tv
