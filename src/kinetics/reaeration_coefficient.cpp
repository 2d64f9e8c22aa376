// Surface oxygen transfer velocity KL of one segment. Rivers: a reaeration
// rate R (1/day) from the mean depth D (ft) and velocity U (ft/s) of the flow
// section at the segment's downstream face, the flow Q (m^3/s) and the bottom
// slope, times the depth in metres. Lakes: KL (m/day) from the wind speed at
// 10 m (m/s). Estuaries: the river four-regime rate itself, or a wind term plus
// a tidal-flow term. Every KL is raised to at least 0.6 m/day, corrected from
// 20 deg C by 1.024 per degree and stored in m/s.
#include "kinetics/reaeration_coefficient.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "common/errors.h"
#include "common/model_arrays.h"
#include "common/run_state.h"

namespace tv {

namespace {

constexpr double FEET_PER_METRE = 3.2808;
constexpr double FLOOR_M_PER_DAY = 0.6;

// The four-regime river rate: the first form applies at each threshold.
double four_regime(double d, double u) {
  if (d <= 2.0) return 21.64 * std::pow(u, 0.67) / std::pow(d, 1.85);
  if (u <= 1.8) return 12.96 * std::pow(u, 0.5) / std::pow(d, 1.5);
  if (d <= 23.375 - 11.875 * u) return 12.96 * std::pow(u, 0.5) / std::pow(d, 1.5);
  return 11.57 * std::pow(u, 0.969) / std::pow(d, 1.673);
}

// A power of a zero base with a negative exponent is infinite: such a user
// equation selects no formula.
bool defined_power(double base, double exponent) { return !(base == 0.0 && exponent < 0.0); }

// The river rate R (1/day) of equation eq; false when the equation is not
// listed or cannot be evaluated.
bool river_rate(int eq, double d, double u, double dm, double um, double q, double s, double b, double& r) {
  switch (eq) {
    case 0: r = four_regime(d, u); return true;
    case 1: r = 12.96 * std::pow(u, 0.5) / std::pow(d, 1.5); return true;
    case 2: r = 11.57 * std::pow(u, 0.969) / std::pow(d, 1.673); return true;
    case 3:
      r = 35.5 * std::abs(q) >= 10.0 ? 0.88 * (5280.0 * s) * u : 1.8 * (5280.0 * s) * u;
      return true;
    case 4: r = 21.64 * std::pow(u, 0.67) / std::pow(d, 1.85); return true;
    case 5:
      r = 24.88 * (1.0 + std::pow(0.176 * u / std::pow(d, 0.5), 0.5)) * std::pow(32.2 * d * s, 0.5) / d;
      return true;
    case 6: r = 7.6 * u / std::pow(d, 1.33); return true;
    case 7:
      if (q == 0.0)
        r = 0.0;
      else if (std::abs(q) < 0.556)
        r = 517.0 * std::pow(um * s, 0.524) * std::pow(std::abs(q), -0.242);
      else
        r = 596.0 * std::pow(um * s, 0.528) * std::pow(std::abs(q), -0.136);
      return true;
    case 8:
      if (std::abs(q) < 0.556)
        r = 88.0 * std::pow(um * s, 0.313) * std::pow(dm, -0.353);
      else
        r = 142.0 * std::pow(um * s, 0.333) * std::pow(dm, -0.66) * std::pow(b, -0.243);
      return true;
    case 9: {
      const double a = REAERATION_VELOCITY_EXPONENT(JW);
      const double e = REAERATION_DEPTH_EXPONENT(JW);
      const double c = REAERATION_SLOPE_EXPONENT(JW);
      if (!defined_power(um, a) || !defined_power(dm, e) || !defined_power(s, c)) return false;
      r = REAERATION_EQUATION_CONSTANT(JW) * std::pow(um, a) * std::pow(dm, e) * std::pow(s, c);
      return true;
    }
    case 10:
      r = 4.99 * (1.0 + 9.0 * std::pow(0.176 * u / std::pow(d, 0.5), 0.25)) * std::pow(32.2 * d * s, 0.5) / d;
      return true;
    default: return false;
  }
}

// The lake transfer velocity KL (m/day) of equation eq from the wind w (m/s).
bool lake_velocity(int eq, double w, double& kl) {
  switch (eq) {
    case 1: kl = 0.864 * w; return true;
    case 2: kl = w <= 3.5 ? 0.2 * w : 0.057 * (w * w); return true;
    case 3: kl = 0.728 * std::pow(w, 0.5) - 0.317 * w + 0.0372 * (w * w); return true;
    case 4: kl = 0.0986 * std::pow(w, 1.64); return true;
    case 5: kl = 2.04e-9 * 86400.0 / ((200.0 - 60.0 * std::pow(std::min(w, 11.0), 0.5)) * 1e-6); return true;
    case 6: kl = 0.05 * (w * w) + 0.5; return true;
    case 7: kl = w <= 5.5 ? 0.362 * std::pow(w, 0.5) : 0.0277 * (w * w); return true;
    case 8: kl = 0.128 * (w * w) + 0.64; return true;
    case 9: kl = w <= 4.1 ? 0.156 * std::pow(w, 0.63) : 0.0269 * std::pow(w, 1.9); return true;
    case 10: kl = 0.0276 * (w * w); return true;
    case 11: kl = 0.0432 * (w * w); return true;
    case 12: kl = 0.319 * w; return true;
    case 13: kl = w <= 1.6 ? 0.398 : 0.155 * (w * w); return true;
    case 14: {
      const double e = REAERATION_DEPTH_EXPONENT(JW);
      if (!defined_power(w, e)) return false;
      kl = REAERATION_EQUATION_CONSTANT(JW) + REAERATION_VELOCITY_EXPONENT(JW) * std::pow(w, e);
      return true;
    }
    default: return false;
  }
}

// River equations that read the bottom slope.
bool uses_slope(int eq) { return eq == 3 || eq == 5 || eq == 7 || eq == 8 || eq == 9 || eq == 10; }

}  // namespace

void REAERATION_COEFFICIENT() {
  const Text<8>& type = REAERATION_TYPE(JW);
  const int eq = REAERATION_EQUATION(JW);
  const bool river = type == "   RIVER";
  const bool lake = !river && type == "    LAKE";
  const bool estuary = !river && !lake && type == " ESTUARY";
  const double w = WIND_SPEED_10M(I);
  const double q = QC(I);

  double kl = 0.0;
  bool found = false;
  if (river || estuary) {
    // The flow section at the downstream face; a face without area or width
    // has no depth or velocity, and takes the floor.
    double a = 0.0;
    for (int k = KT; k <= FACE_BOTTOM_LAYER(I); ++k) a += BHR(k, I);
    const double width = FACE_WIDTH(KTI(I), I);
    if (a > 0.0 && width > 0.0) {
      const double d = a / width * FEET_PER_METRE;
      const double u = std::abs(q) / a * FEET_PER_METRE;
      const double dm = d / FEET_PER_METRE;
      const double um = u / FEET_PER_METRE;
      if (river) {
        // An upward slope has no real power: the formulas take a level bed.
        double s = BRANCH_SLOPE(BRANCH_INDEX);
        if (s < 0.0 && uses_slope(eq)) {
          if (!REAERATION_UPSLOPE_NOTED(BRANCH_INDEX)) {
            REAERATION_UPSLOPE_NOTED(BRANCH_INDEX) = true;
            write_warning("Branch " + std::to_string(BRANCH_INDEX) +
                          " slopes upwards: the river reaeration equation " + std::to_string(eq) +
                          " of waterbody " + std::to_string(JW) + " takes its slope as 0");
          }
          s = 0.0;
        }
        double r = 0.0;
        if (river_rate(eq, d, u, dm, um, q, s, CELL_WIDTH(KT, I), r)) {
          kl = r * dm;
          found = true;
        }
      } else if (eq == 0) {
        kl = four_regime(d, u);
        found = true;
      } else if (eq == 1) {
        kl = 0.728 * std::pow(w, 0.5) - 0.317 * w + 0.0372 * (w * w) + 3.93 * std::pow(um, 0.5) / std::pow(dm, 0.5);
        found = true;
      }
    }
  } else if (lake) {
    found = lake_velocity(eq, w, kl);
  }

  // The floor, also where no formula applies, then the temperature correction.
  if (!found || kl <= FLOOR_M_PER_DAY) kl = FLOOR_M_PER_DAY;
  kl = kl * std::pow(1.024, T1(KT, I) - 20.0);
  SEGMENT_REAERATION_COEFFICIENT(I) = kl / 86400.0;
}

}  // namespace tv
