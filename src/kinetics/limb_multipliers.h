// The two limbs of a temperature rate curve. A rising limb goes from the
// fraction k1 at theta1 to k2 at theta2 (deg C), a falling limb from k3 at
// theta3 to k4 at theta4; both return the unnormalised value L, and the caller
// forms the multiplier L / (L + 1 - k1) (rising) or L / (L + 1 - k4) (falling).
// The curve is defined for theta1 != theta2, theta3 != theta4 and fractions
// strictly between 0 and 1; the callers never pass other parameters.
//
// The exponent is held at 700: beyond it the multiplier is 1 to the last bit
// for any fraction above 1e-280, and exp would overflow shortly after (a limb
// as steep as theta3 29.9, theta4 30 reaches e^709 below 18.3 deg C).
#pragma once

namespace tv {

// k1 * exp(gamma * (T - theta1)), gamma = ln(k2 (1 - k1) / (k1 (1 - k2))) / (theta2 - theta1).
double RISING_LIMB_MULTIPLIER(double t, double theta1, double theta2, double k1, double k2);

// k4 * exp(delta * (theta4 - T)), delta = ln(k3 (1 - k4) / (k4 (1 - k3))) / (theta4 - theta3).
double FALLING_LIMB_MULTIPLIER(double t, double theta3, double theta4, double k3, double k4);

// Largest exponent that the limbs pass to exp.
constexpr double LIMB_EXPONENT_LIMIT = 700.0;

}  // namespace tv
