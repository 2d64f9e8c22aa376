// The surface heat-exchange unit: heat exchanged between the water surface
// and the atmosphere. EQUILIBRIUM_TEMPERATURE gives the equilibrium
// temperature ET (deg C) and the exchange coefficient CSHE (m/s, the W/m^2 per
// deg C of the exchange over WATER_RHO_CP) of a segment; SURFACE_FLUX_TERMS
// gives its evaporative, conductive and back-radiation fluxes (W/m^2) at a
// surface temperature. The clear-sky short wave of the same unit has its own
// file (clear_sky_short_wave.h). The unit keeps no work arrays.
#pragma once

namespace tv {

// Conversions between the English units of the equilibrium formulas and SI.
constexpr double SHORT_WAVE_CONVERSION = 0.1314;   // BTU/ft^2/day to W/m^2
constexpr double FLUX_CONVERSION = 7.60796;        // W/m^2 to BTU/ft^2/day
constexpr double WIND_CONVERSION = 2.23714;        // m/s to miles per hour
constexpr double COEFFICIENT_CONVERSION = 0.23659; // BTU/ft^2/day/degF to W/m^2/degC
// Ratio of the conductive to the evaporative wind function, mmHg/degC.
constexpr double CONDUCTION_COEFFICIENT = 0.47;

// ET(I) and CSHE(I) of segment I of waterbody JW, from the short wave
// SRON(JW) x SHADE(I), the air and dew-point temperatures and the sheltered
// wind, by at most eleven evaluations of the equilibrium balance.
void EQUILIBRIUM_TEMPERATURE();

// EVAP_HEAT_FLUX(I), COND_HEAT_FLUX(I) and BACK_RADIATION(I) of segment I of
// waterbody JW for the surface temperature ts (deg C).
void SURFACE_FLUX_TERMS(double ts);

// Saturation vapour pressure (mmHg) at t (deg C): over water above 0 deg C,
// over ice at and below it. Gives the air's vapour pressure at its dew point.
double saturation_vapour_pressure(double t);

// Integer powers by multiplication, by squaring: x^4 = (x^2)^2 and
// x^6 = (x^2 x)^2.
inline double fourth_power(double x) {
  const double x2 = x * x;
  return x2 * x2;
}
inline double sixth_power(double x) {
  const double x3 = x * x * x;
  return x3 * x3;
}

}  // namespace tv
