// Solar position over waterbody JW at the Julian day d: the declination by a
// Fourier series of the day angle (rad), the hour angle from the local time
// corrected to the waterbody's 15-degree meridian and by the equation of time
// (rad), the altitude above the horizon (degrees); then the clear-sky short
// wave at the water surface from a polynomial in the altitude, in
// BTU/ft^2/day converted to W/m^2, reduced by the cloud cover (0-10).
#include "heat/clear_sky_short_wave.h"

#include <cmath>

#include "common/constants.h"
#include "common/model_arrays.h"
#include "common/run_state.h"
#include "heat/surface_heat_exchange.h"

namespace tv {

int32_t solar_day_of_year(double d) {
  const auto y = static_cast<int32_t>(d / 365.0);
  return static_cast<int32_t>(d - 365.0 * y) + y / 4;
}

void SOLAR_POSITION(double d) {
  const int32_t iday = solar_day_of_year(d);
  const double gamma = 2.0 * PI * (iday - 1) / 365.0;
  EQUATION_OF_TIME = 0.17 * std::sin(4.0 * PI * (iday - 80) / 373.0) - 0.129 * std::sin(2.0 * PI * (iday - 8) / 355.0);

  // Hours from solar noon, less the offset of the waterbody from its time
  // meridian, as an angle.
  const double lon = LONGITUDE(JW);
  HOUR_ANGLE(JW) =
      (((d - std::trunc(d)) * 24.0 - (lon - std::trunc(lon / 15.0) * 15.0) * 0.0666667) + EQUATION_OF_TIME - 12.0) *
      0.261799;

  SUN_DECLINATION(JW) = 0.006918 - 0.399912 * std::cos(gamma) + 0.070257 * std::sin(gamma) -
                        0.006758 * std::cos(2.0 * gamma) + 0.000907 * std::sin(2.0 * gamma) -
                        0.002697 * std::cos(3.0 * gamma) + 0.00148 * std::sin(3.0 * gamma);

  const double phi = LATITUDE(JW) * 0.0174533;
  const double delta = SUN_DECLINATION(JW);
  SUN_ALTITUDE(JW) =
      std::asin(std::sin(phi) * std::sin(delta) + std::cos(phi) * std::cos(delta) * std::cos(HOUR_ANGLE(JW))) *
      57.2957795;
}

void CLEAR_SKY_SHORT_WAVE(double d) {
  SOLAR_POSITION(d);
  const double a = SUN_ALTITUDE(JW);
  const double n = CLOUD(JW);
  if (a <= 0.0) {
    SRON(JW) = 0.0;
    return;
  }
  const double a2 = a * a;
  SRON(JW) = (1.0 - 0.0065 * (n * n)) * 24.0 *
             (2.044 * a + 0.1296 * a2 - 0.001941 * (a2 * a) + 7.591e-6 * fourth_power(a)) * SHORT_WAVE_CONVERSION;
}

}  // namespace tv
