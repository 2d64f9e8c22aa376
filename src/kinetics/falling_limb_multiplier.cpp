// Falling limb of a temperature rate curve: the unnormalised logistic value L
// through (theta3, k3) and (theta4, k4), temperatures in deg C, fractions
// dimensionless.
#include <algorithm>
#include <cmath>

#include "kinetics/limb_multipliers.h"

namespace tv {

double FALLING_LIMB_MULTIPLIER(double t, double theta3, double theta4, double k3, double k4) {
  const double delta = std::log(k3 * (1.0 - k4) / (k4 * (1.0 - k3))) / (theta4 - theta3);
  return k4 * std::exp(std::min(delta * (theta4 - t), LIMB_EXPONENT_LIMIT));
}

}  // namespace tv
