// Surface heat exchange of one segment with the atmosphere. The equilibrium
// method works inside in English units (degF, BTU/ft^2/day, mph) and returns
// ET in deg C and CSHE in m/s; the term-by-term fluxes are in W/m^2 with
// vapour pressures in mmHg.
#include "heat/surface_heat_exchange.h"

#include <cmath>

#include "common/initial_state.h"
#include "common/model_arrays.h"
#include "common/run_state.h"

namespace tv {

double saturation_vapour_pressure(double t) {
  if (t > 0.0) return std::exp(2.3026 * (7.5 * t / (t + 237.3) + 0.6609));
  return std::exp(2.3026 * (9.5 * t / (t + 265.5) + 0.6609));
}

void EQUILIBRIUM_TEMPERATURE() {
  // Dew point and air in degF, short wave in BTU/ft^2/day, the wind scaled
  // to 2 m in mph.
  const double tdf = TDEW(JW) * 1.8 + 32.0;
  const double taf = TAIR(JW) * 1.8 + 32.0;
  const double hs = SRON(JW) * FLUX_CONVERSION * SHADE(I);
  const double z0 = WIND_ROUGHNESS_HEIGHT(JW);
  const double zw = WIND_HEIGHT(JW);
  const double wm = WIND_SPEED(JW) * WIND_SHELTER(I) * WIND_CONVERSION * std::log(2.0 / z0) / std::log(zw / z0);

  // Wind function in BTU/ft^2/day/mmHg. The input check admits only the
  // exponents 1 and 2, each with its own conversion of the SI coefficient.
  const double factor = WIND_FUNCTION_EXPONENT(JW) == 1.0 ? 3.401062 : 1.520411;
  const double f = FLUX_CONVERSION * WIND_FUNCTION_A(JW) +
                   factor * WIND_FUNCTION_B(JW) * std::pow(wm + 1e-20, WIND_FUNCTION_EXPONENT(JW));

  // The balance at the estimate et: the exchange coefficient kc and the next
  // estimate en, the slope beta of the vapour pressure taken at the mean of
  // the estimate and the dew point.
  const double radiation = fourth_power(taf + 459.67);
  double kc = 0.0;
  auto evaluate = [&](double et) {
    const double tm = (et + tdf) / 2.0;
    const double beta = 0.255 - 0.0085 * tm + 0.000204 * (tm * tm);
    kc = (beta + 0.26) * f + 15.7;
    return (hs + 3.1872e-8 * radiation - 1801.0) / kc + (kc - 15.7) * (0.26 * taf + beta * tdf) / (kc * (beta + 0.26));
  };

  // From the dew point, at most ten repetitions; the result is the estimate
  // that entered the last evaluation, with that evaluation's coefficient.
  double et = tdf;
  double en = evaluate(et);
  for (int repetitions = 0; std::fabs(en - et) > 0.05 && repetitions < 10; ++repetitions) {
    et = en;
    en = evaluate(et);
  }
  ET(I) = (et - 32.0) * 5.0 / 9.0;
  CSHE(I) = kc * COEFFICIENT_CONVERSION / WATER_RHO_CP;
}

void SURFACE_FLUX_TERMS(double ts) {
  const double ea = saturation_vapour_pressure(TDEW(JW));
  const double es = saturation_vapour_pressure(ts);
  const double w = WIND_AT_2M(I);

  // Wind function, W/m^2/mmHg: a power law of the wind at 2 m, or the
  // free-convection form driven by the virtual-temperature excess of the
  // surface air, never below its forced-convection floor.
  double f;
  if (!VIRTUAL_TEMP_WIND_FUNCTION_ON(JW)) {
    f = WIND_FUNCTION_A(JW) + WIND_FUNCTION_B(JW) * std::pow(w, WIND_FUNCTION_EXPONENT(JW));
  } else {
    double dtv = (ts + 273.0) / (1.0 - 0.378 * es / 760.0) - (TAIR(JW) + 273.0) / (1.0 - 0.378 * ea / 760.0);
    const double w3 = w * w * w;
    if (dtv < 0.0084 * w3) dtv = 0.0084 * w3;
    f = 3.59 * std::pow(dtv, 0.3333) + 4.26 * w;
  }

  EVAP_HEAT_FLUX(I) = f * (es - ea);
  COND_HEAT_FLUX(I) = f * CONDUCTION_COEFFICIENT * (ts - TAIR(JW));
  BACK_RADIATION(I) = 5.51e-8 * fourth_power(ts + 273.15);
}

}  // namespace tv
