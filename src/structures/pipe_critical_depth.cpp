// Critical depth in a circular pipe: the depth y (m) at which a flow Q
// (m^3/s) is critical, Q^2 T / (g A^3) = 1, with the section's area A (m^2)
// and top width T (m). The search first widens its interval until the
// function changes sign, then closes in by Brent's method: inverse quadratic
// or secant steps where they stay well inside the interval, bisection where
// they do not.
// The inlet-control flow: at a free inlet the head over the invert H (m) is
// the energy of the flow that enters, which is largest at critical depth,
// where the velocity head V^2 / (2 g) is A / (2 T); the entrance loss takes
// K times the velocity head. The depth where y + (1 + K) A / (2 T) = H is
// found by bisection on (0, H): the left side grows with the depth.
#include "structures/pipe_critical_depth.h"

#include <algorithm>
#include <cmath>

#include "common/constants.h"
#include "structures/pipe_section.h"

namespace tv {

double CRITICAL_FLOW_FUNCTION(double y, double Q, double D) {
  const double t = PIPE_TOP_WIDTH(y, D);
  const double a = PIPE_FLOW_AREA(y, D);
  return Q * Q * t / (a * a * a * 9.81) - 1.0;
}

double BRACKET_AND_FIND_ROOT(double& x1, double& x2, double tolerance, double Q, double D) {
  auto F = [Q, D](double y) { return CRITICAL_FLOW_FUNCTION(y, Q, D); };

  // Bring the lower bound below the critical depth: a shallow enough depth of
  // any flow but zero is supercritical.
  double f1 = F(x1);
  double f2 = F(x2);
  for (int n = 0; n < 40 && f1 <= 0.0; ++n) {
    x1 = x1 / 10.0;
    f1 = F(x1);
  }

  // Widen the interval on the side nearer to a root until the ends differ in sign.
  for (int n = 0; n < 50 && !(f1 * f2 < 0.0); ++n) {
    if (std::fabs(f2) <= std::fabs(f1)) {
      x2 = x2 + 0.1 * (x2 - x1);
      f2 = F(x2);
    } else {
      x1 = x1 + 0.1 * (x1 - x2);
      f1 = F(x1);
    }
  }

  // Brent's method: b is the best estimate, [b, c] holds the root, a is the
  // previous estimate.
  double a = x1, b = x2, c = x2;
  double fa = f1, fb = f2, fc = f2;
  double d = 0.0, e = 0.0;
  for (int iteration = 1; iteration <= 100; ++iteration) {
    if ((fb > 0.0 && fc > 0.0) || (fb < 0.0 && fc < 0.0)) {
      c = a;
      fc = fa;
      d = b - a;
      e = d;
    }
    if (std::fabs(fc) < std::fabs(fb)) {
      a = b;
      b = c;
      c = a;
      fa = fb;
      fb = fc;
      fc = fa;
    }
    const double t = 6e-8 * std::fabs(b) + 0.5 * tolerance;
    const double m = (c - b) / 2.0;
    if (std::fabs(m) <= t || fb == 0.0) return b;
    if (std::fabs(e) >= t && std::fabs(fa) > std::fabs(fb)) {
      // Inverse quadratic interpolation, or the secant when only two points differ.
      const double s = fb / fa;
      double p, q;
      if (a == c) {
        p = 2.0 * m * s;
        q = 1.0 - s;
      } else {
        const double qa = fa / fc;
        const double r = fb / fc;
        p = s * (2.0 * m * qa * (qa - r) - (b - a) * (r - 1.0));
        q = (qa - 1.0) * (r - 1.0) * (s - 1.0);
      }
      if (p > 0.0) q = -q;
      p = std::fabs(p);
      if (2.0 * p < std::min(3.0 * m * q - std::fabs(t * q), std::fabs(e * q))) {
        e = d;
        d = p / q;
      } else {
        d = m;
        e = d;
      }
    } else {
      d = m;
      e = d;
    }
    a = b;
    fa = fb;
    if (std::fabs(d) > t)
      b = b + d;
    else
      b = b + std::copysign(t, m);
    fb = F(b);
  }
  return b;
}

double PIPE_CRITICAL_DEPTH(double Q, double D) {
  double x1 = D / 10000000.0;
  double x2 = D;
  return BRACKET_AND_FIND_ROOT(x1, x2, 0.001, Q, D);
}

double INLET_CONTROL_FLOW(double H, double K, double D) {
  if (!(H > 0.0)) return 0.0;
  // The depth of the critical flow, halving the interval until it can shrink
  // no more.
  double lo = 0.0, hi = std::min(H, D);
  for (int n = 0; n < 200; ++n) {
    const double y = 0.5 * (lo + hi);
    if (!(y > lo && y < hi)) break;
    const double a = PIPE_FLOW_AREA(y, D);
    const double t = PIPE_TOP_WIDTH(y, D);
    if (y + (1.0 + K) * a / (2.0 * t) > H)
      hi = y;
    else
      lo = y;
  }
  const double y = 0.5 * (lo + hi);
  const double a = PIPE_FLOW_AREA(y, D);
  const double t = PIPE_TOP_WIDTH(y, D);
  if (!(a > 0.0 && t > 0.0)) return 0.0;
  return a * std::sqrt(GRAVITY * a / t);
}

}  // namespace tv
