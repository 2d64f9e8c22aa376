// Position of the sun over a waterbody and the short wave that a clear or
// cloudy sky sends to the water surface (W/m^2), one operation of the surface
// heat-exchange unit.
#pragma once

#include <cstdint>

namespace tv {

// Equation of time of the last solar position, hours; shared by the short
// wave and the shading of every waterbody.
inline double EQUATION_OF_TIME = 0.0;

// SUN_ALTITUDE(JW), HOUR_ANGLE(JW), SUN_DECLINATION(JW) and EQUATION_OF_TIME
// at the Julian day d, then the short wave SRON(JW) from the altitude and
// CLOUD(JW). Reads JW.
void CLEAR_SKY_SHORT_WAVE(double d);

// The solar position alone (everything CLEAR_SKY_SHORT_WAVE sets but SRON),
// for the shading of a waterbody whose short wave comes from its file.
void SOLAR_POSITION(double d);

// Day of the year that the solar position takes for the Julian day d: every
// fourth year of the run adds one day.
int32_t solar_day_of_year(double d);

}  // namespace tv
