// Rising limb of a temperature rate curve: the unnormalised logistic value L
// through (theta1, k1) and (theta2, k2), temperatures in deg C, fractions
// dimensionless.
#include <algorithm>
#include <cmath>

#include "kinetics/limb_multipliers.h"

namespace tv {

double RISING_LIMB_MULTIPLIER(double t, double theta1, double theta2, double k1, double k2) {
  const double gamma = std::log(k2 * (1.0 - k1) / (k1 * (1.0 - k2))) / (theta2 - theta1);
  return k1 * std::exp(std::min(gamma * (t - theta1), LIMB_EXPONENT_LIMIT));
}

}  // namespace tv
