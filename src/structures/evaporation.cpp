// Evaporation: the flow of water (m^3/s) that leaves the surface cell of each
// segment, beta (Ts - Td) f W L / 2.45e9, from the surface temperature Ts and
// dew point Td (deg C), the slope term beta of the saturation vapour pressure,
// a wind function f (W/m^2 per mmHg) of the wind at 2 m (m/s) and the surface
// area W L (m^2); 2.45e9 J/m^3 is the latent heat of a cubic metre of water.
// Water colder than its dew point gains nothing, and ice stops evaporation.
#include <cmath>

#include "common/model_arrays.h"
#include "common/named_views.h"
#include "common/run_state.h"
#include "structures/branch_sources.h"

namespace tv {

namespace {

// Saturation vapour pressure (mmHg) at t (deg C), over ice below 0 deg C.
double vapour_pressure(double t) {
  if (t < 0.0) return std::exp(2.3026 * (9.5 * t / (t + 265.5) + 0.6609));
  return std::exp(2.3026 * (7.5 * t / (t + 237.3) + 0.6609));
}

}  // namespace

void EVAPORATION() {
  const int32_t jb = BRANCH_INDEX;
  EV(jb) = 0.0;
  for (I = CURRENT_UPSTREAM_SEGMENT; I <= CURRENT_DOWNSTREAM_SEGMENT; ++I) {
    const double w = WIND_AT_2M(I);
    const double ts = T2(KT, I);
    const double td = TDEW(JW);
    const double ta = TAIR(JW);

    // Wind function: a power law of the wind, or the virtual-temperature form.
    double f = WIND_FUNCTION_A(JW) + WIND_FUNCTION_B(JW) * std::pow(w, WIND_FUNCTION_EXPONENT(JW));
    if (VIRTUAL_TEMP_WIND_FUNCTION_ON(JW)) {
      const double ea = vapour_pressure(td);
      const double es = vapour_pressure(ts);
      const double tva = (ta + 273.0) / (1.0 - 0.378 * ea / 760.0);
      const double tvs = (ts + 273.0) / (1.0 - 0.378 * es / 760.0);
      double d = tvs - tva;
      const double w3 = w * w * w;
      if (0.0084 * w3 > d) d = 0.0084 * w3;
      f = 3.59 * std::pow(d, 0.3333333) + 4.26 * w;
    }

    // Slope of the saturation vapour pressure at the mean temperature.
    const double tm = (ts + td) * 0.5;
    const double beta = 0.015 * tm + 0.35 + 0.0012 * tm * tm;

    EV_SEGMENT(I) = beta * (ts - td) * f * CELL_WIDTH(KT, I) * SEGMENT_LENGTH(I) / 2450000000.0;
    if (EV_SEGMENT(I) < 0.0 || ICE_COVERED(I)) EV_SEGMENT(I) = 0.0;
    CELL_SOURCE_FLOW(KT, I) -= EV_SEGMENT(I);
    EV(jb) += EV_SEGMENT(I);
  }
}

}  // namespace tv
