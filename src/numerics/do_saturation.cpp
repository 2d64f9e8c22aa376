// Saturation concentration of dissolved oxygen, g/m^3: the fresh-water
// solubility exp(7.7117 - 1.31403 ln(T + 45.93)) at T deg C times the pressure
// ratio P, and in salt water exp(ln(Cs) - S (0.017674 - 10.754 / Tk +
// 2140.7 / Tk^2)) with Tk the absolute temperature, K. Every caller (oxygen
// kinetics, derived constituents, gas below structures, withdrawal mixing)
// takes its saturation from here.
#include "numerics/do_saturation.h"

#include <cmath>

namespace tv {

double DO_SATURATION(double T, double S, double P, bool salt) {
  double cs = P * std::exp(7.7117 - 1.31403 * std::log(T + 45.93));
  if (salt) {
    const double tk = T + 273.15;
    cs = std::exp(std::log(cs) - S * (0.017674 - 10.754 / tk + 2140.7 / (tk * tk)));
  }
  return cs;
}

}  // namespace tv
