// Dissolved gas below a structure. Saturation S (g/m^3) of fresh water at
// temperature T (deg C): exp(7.7117 - 1.31403 ln(T + 45.93)) times the
// pressure ratio. Equation 1 gives the total dissolved gas G in percent of
// saturation as k1 0.035313 Q + k2, equation 2 as k1 + k2 exp(0.035313 Q k3),
// with the flow Q in m^3/s (0.035313 converts it to ft^3/s); G is capped at
// 145 % and the water never leaves below saturation. Any other equation is a
// weir deficit ratio r = 1 + 0.38 k1 k2 k3 (1 - 0.11 k3)(1 + 0.046 T), with k3
// the height of fall in m, that moves the arriving concentration towards S.
#include "structures/dissolved_gas_below_structure.h"

#include <cmath>

#include "common/model_arrays.h"
#include "numerics/do_saturation.h"

namespace tv {

namespace {

// Percent of saturation at which equations 1 and 2 are capped.
constexpr double GAS_CAP_PERCENT = 145.0;
// Beyond this exponent exp() overflows.
constexpr double EXP_LIMIT = 700.0;

}  // namespace

void DISSOLVED_GAS_BELOW_STRUCTURE(double pressure_ratio, int32_t kind, int32_t index, double temperature,
                                   double& concentration) {
  // Fresh-water saturation at the water's temperature and pressure.
  const double s = DO_SATURATION(temperature, 0.0, pressure_ratio, false);

  // The structure's equation, coefficients and flow.
  const bool spillway = kind == 0;
  const int32_t equation = spillway ? SPILLWAY_GAS_EQUATION(index) : GATE_GAS_EQUATION(index);
  const double k1 = spillway ? SPILLWAY_GAS_COEFF_A(index) : GATE_GAS_COEFF_A(index);
  const double k2 = spillway ? SPILLWAY_GAS_COEFF_B(index) : GATE_GAS_COEFF_B(index);
  const double k3 = spillway ? SPILLWAY_GAS_COEFF_C(index) : GATE_GAS_COEFF_C(index);
  const double q = spillway ? QSPILL(index) : QGATE(index);

  if (equation == 1 || equation == 2) {
    double g = 0.0;
    if (equation == 1) {
      g = k1 * 0.035313 * q + k2;
    } else {
      const double x = 0.035313 * q * k3;
      if (k2 == 0.0)
        g = k1;
      else if (x > EXP_LIMIT)
        // An infinite term: the cap above, no supersaturation below.
        g = k2 > 0.0 ? GAS_CAP_PERCENT : 0.0;
      else
        g = k1 + k2 * std::exp(x);
    }
    if (g > GAS_CAP_PERCENT) g = GAS_CAP_PERCENT;
    concentration = g >= 100.0 ? g * s / 100.0 : s;
    return;
  }

  // The deficit ratio of the fall.
  const double r = 1.0 + 0.38 * k1 * k2 * k3 * (1.0 - 0.11 * k3) * (1.0 + 0.046 * temperature);
  concentration = s - (s - concentration) / r;
}

}  // namespace tv
