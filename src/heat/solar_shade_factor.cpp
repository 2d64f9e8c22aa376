// Shading of the water surface of one segment, SHADE from 0 (no short wave)
// to 1 (unshaded). The sun's azimuth (rad, clockwise from north) and altitude
// are held against the horizon angle of the topography (rad, 18 sectors of
// 20 degrees, interpolated) and against the shadow that the trees of the bank
// on the sun's side cast across the surface: its width, from the tree height
// above the water (m), the trees' distance from the channel centre (m) and
// the angle between the sun and the channel's orientation (rad), is limited to
// the surface width and weighted by the trees' shade density, which may
// differ within a period of the year.
#include "heat/solar_shade_factor.h"

#include <algorithm>
#include <cmath>

#include "common/calendar.h"
#include "common/constants.h"
#include "common/model_arrays.h"
#include "common/run_state.h"
#include "heat/clear_sky_short_wave.h"

namespace tv {

namespace {

// Lower azimuth of each topographic sector, rad.
constexpr double SECTOR_AZIMUTH[18] = {0.0,     0.34907, 0.69813, 1.0472,  1.39626, 1.74533,
                                       2.0944,  2.44346, 2.79253, 3.14159, 3.49066, 3.83972,
                                       4.18879, 4.53786, 4.88692, 5.23599, 5.58505, 5.93412};
constexpr double SECTOR_WIDTH = 0.34906584444444444;

// Horizon angle of the topography of segment i towards the azimuth az in
// (0, 2 pi], interpolated between the sectors around it; beyond the last
// sector it runs back to the first (north).
double topographic_horizon(int32_t i, double az) {
  int32_t j = 1;
  while (j < 18 && SECTOR_AZIMUTH[j] < az) ++j;
  const int32_t next = j == 18 ? 1 : j + 1;
  return TOPOGRAPHIC_ANGLE(i, j) +
         (TOPOGRAPHIC_ANGLE(i, next) - TOPOGRAPHIC_ANGLE(i, j)) / SECTOR_WIDTH * (az - SECTOR_AZIMUTH[j - 1]);
}

}  // namespace

void SOLAR_SHADE_FACTOR() {
  if (SW_FROM_FILE(JW)) SOLAR_POSITION(JDAY);
  if (SUN_ALTITUDE(JW) < 0.0) {
    SHADE(I) = 0.0;
    return;
  }
  const double two_pi = 2.0 * PI;
  const double alt = SUN_ALTITUDE(JW) / 57.2957795;

  // Azimuth of the sun, clockwise from north: east of the meridian before
  // noon, west after. Due north is taken as 2 pi, so that every azimuth lies
  // in a topographic sector and on one side of the channel.
  const double lat = LATITUDE(JW) * 0.017453;
  const double delta = SUN_DECLINATION(JW);
  double cz = (std::sin(delta) * std::cos(lat) - std::cos(delta) * std::cos(HOUR_ANGLE(JW)) * std::sin(lat)) /
              std::cos(alt);
  cz = std::clamp(cz, -1.0, 1.0);
  double az = std::acos(cz);
  if (HOUR_ANGLE(JW) >= 0.0) az = two_pi - az;
  if (az == 0.0) az = two_pi;

  double f = 0.0;
  if (alt <= topographic_horizon(I, az)) {
    // Behind the topography only the diffuse part of the short wave remains.
    f = 0.9;
  } else {
    // Orientation of the channel taken into (0, 2 pi]: due north is 2 pi.
    double orient = SEGMENT_ORIENTATION(I);
    if (orient <= 0.0 || orient > two_pi) {
      orient = std::fmod(orient, two_pi);
      if (orient <= 0.0) orient += two_pi;
    }
    const bool along_channel = az == orient || az == orient + PI || az + PI == orient;
    if (!along_channel) {
      // The bank on the sun's side of the channel casts the shadow.
      const bool left = orient <= PI ? orient < az && az <= orient + PI : !(orient - PI <= az && az < orient);
      const double tree_top = left ? TREE_TOP_ELEVATION_LEFT(I) : TREE_TOP_ELEVATION_RIGHT(I);
      if (tree_top >= ELWS(I)) {
        const double ht = tree_top - ELWS(I);
        const double dist = left ? VEGETATION_DISTANCE_LEFT(I) : VEGETATION_DISTANCE_RIGHT(I);
        const bool in_period =
            SHADE_PERIOD_START_DAY(I) < DAY_OF_YEAR && DAY_OF_YEAR <= SHADE_PERIOD_END_DAY(I);
        double dens;
        if (left)
          dens = in_period ? SHADE_DENSITY_LEFT_IN_PERIOD(I) : SHADE_DENSITY_LEFT(I);
        else
          dens = in_period ? SHADE_DENSITY_RIGHT_IN_PERIOD(I) : SHADE_DENSITY_RIGHT(I);
        const double b = CELL_WIDTH(KT, I);
        const double x = std::max(0.0, dist - b / 2.0);
        const double tan_alt = std::tan(alt);
        if (tan_alt == 0.0) {
          // Sun on the horizon: the shadow of trees above the water is
          // endless and covers the whole surface; trees level with the water
          // cast none.
          if (ht > 0.0) f = dens * b / b;
        } else if (x / std::fabs(std::sin(orient - az)) < ht / tan_alt) {
          double l = ht * std::fabs(std::sin(std::fabs(orient - az))) / tan_alt - x;
          l = std::min(l, b);
          f = dens * l / b;
        }
      }
    }
  }
  SHADE(I) = std::max(0.0, 1.0 - f);
}

}  // namespace tv
