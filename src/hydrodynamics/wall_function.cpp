// The log law of the wall at the bed of a segment: the friction velocity u*
// [m/s] that carries the bottom cell's mean velocity UB [m/s] at the height
// ZB [m] of its centre, U/u* = ln(E ZB u*/nu)/0.41, nu the kinematic
// viscosity of water [m^2/s]. The residual falls from +infinity at the
// logarithm's zero X0 = nu/(E ZB) through the root, so the root is bracketed
// by a lower bound just above X0 and an upper bound a few times UB, and
// bisected. Under the rough-wall law the roughness height KS [m] (from the
// segment's friction coefficient) sets the roughness Reynolds number u* KS/nu
// and from it the log-law constant E of the next solve; the friction
// coefficient is then turned back from u*.
#include "hydrodynamics/wall_function.h"

#include <cmath>
#include <limits>
#include <string>

#include "common/errors.h"
#include "common/model_arrays.h"
#include "common/named_views.h"
#include "common/run_state.h"
#include "common/text_io.h"

namespace tv {

namespace {

// A solve that cannot find its root warns once and hands the waterbody to
// the plain k-epsilon closure for the rest of the run.
void fail(const char* what) {
  write_warning(list_directed({std::string(what), JDAY}));
  write_warning(list_directed({std::string("Setting TKE calculation to TKE from TKE1")}));
  CLOSURE_KIND(JW) = "     TKE";
}

// Flow area of the column of segment i, m^2, and its wetted perimeter, m,
// with `bed` the width of the bottom cell's bed: the bed and the sides of the
// bottom cell, and each layer above its overhang over the layer below and
// its two sides.
struct ColumnSection {
  double area;
  double perimeter;
};

ColumnSection column_section(int i, int kt, int kb, int jw, double bed) {
  ColumnSection s{0.0, bed + 2.0 * LAYER_HEIGHT(kb, jw)};
  for (int k = kt; k <= kb; ++k) s.area = s.area + CELL_AREA_NEW(k, i);
  for (int k = kt; k <= kb - 1; ++k)
    s.perimeter = s.perimeter + (BATHYMETRY_WIDTH(k, i) - BATHYMETRY_WIDTH(k + 1, i) + 2.0 * LAYER_HEIGHT(k, jw));
  return s;
}

double sixth_power(double x) {
  const double x2 = x * x;
  return x2 * (x2 * x2);
}

}  // namespace

double LOG_LAW_RESIDUAL(double x, double ub, double zb, double nu) {
  const double l = std::log(LOG_LAW_CONSTANT(I) * zb * x / nu);
  // at the logarithm's zero the residual is the limit from above
  if (l == 0.0) return std::numeric_limits<double>::infinity();
  return 0.41 * ub / l - x;
}

double RTBIS(double x1, double x2, double xacc, double ub, double zb, double nu, int* halvings) {
  if (halvings) *halvings = 0;
  double fmid = LOG_LAW_RESIDUAL(x2, ub, zb, nu);
  const double f = LOG_LAW_RESIDUAL(x1, ub, zb, nu);
  // the bracket holds when the two residuals have strictly opposite signs
  // (decided by sign, so that an infinite residual counts as positive)
  const bool bracketed = (f < 0.0 && fmid > 0.0) || (f > 0.0 && fmid < 0.0);
  if (!bracketed) {
    fail("RTBIS: ROOT MUST BE BRACKETED IN TKE1 ROUTINE ON JDAY:");
    return x1;
  }
  double root, dx;
  if (f < 0.0) {
    root = x1;
    dx = x2 - x1;
  } else {
    root = x2;
    dx = x1 - x2;
  }
  for (int n = 1; n <= 70; ++n) {
    dx = 0.5 * dx;
    const double xmid = root + dx;
    fmid = LOG_LAW_RESIDUAL(xmid, ub, zb, nu);
    if (fmid <= 0.0) root = xmid;
    if (std::fabs(dx) < xacc || fmid == 0.0) {
      if (halvings) *halvings = n;
      return root;
    }
  }
  if (halvings) *halvings = 70;
  fail("RTBIS: TOO MANY BISECTIONS IN TKE1 ROUTINE ON JDAY:");
  return root;
}

double WALLFUNCTION(WallFunctionTrace* trace) {
  const int i = I, kt = KT, jw = JW;
  const int kb = KBOT(i);
  if (trace) *trace = WallFunctionTrace{};

  // 1. viscosity of the bottom water, velocity and height of the cell's centre
  const double tw = T2(kb, i);
  const double nu = tw <= 30.0 ? std::exp(-(tw + 495.691) * 0.026746764) : std::exp(-(tw + 782.19) * 0.01731301939);
  const double ub = std::fabs(0.5 * (U(kb, i) + U(kb, i - 1)));
  const double zb = 0.5 * LAYER_HEIGHT(kb, jw);
  const double e = LOG_LAW_CONSTANT(i);

  // 2. upper bound: the first multiple of the velocity beyond the root
  double x_hi = 0.0;
  bool found = false;
  for (int j = 1; j <= 29 && !found; ++j) {
    x_hi = j * ub;
    found = LOG_LAW_RESIDUAL(x_hi, ub, zb, nu) <= 0.0;
  }
  if (!found) {
    fail("WALLFUNCTION: UPPER BOUND NOT FOUND IN TKE1 ROUTINE ON JDAY:");
    return 0.0;
  }

  // 3. lower bound: steps away from the logarithm's zero until below the root
  const double x0 = nu / (e * zb);
  double x_lo = x0 + 1e-20;
  found = LOG_LAW_RESIDUAL(x_lo, ub, zb, nu) >= 0.0;
  for (int j = 1; j <= 29 && !found; ++j) {
    x_lo = x0 + std::pow(10.0, j) * 1e-20;
    found = LOG_LAW_RESIDUAL(x_lo, ub, zb, nu) >= 0.0;
  }
  if (!found) {
    fail("WALLFUNCTION: LOWER BOUND NOT FOUND IN TKE1 ROUTINE ON JDAY:");
    return 0.0;
  }
  if (trace) {
    trace->lower_bound = x_lo;
    trace->upper_bound = x_hi;
  }

  // 4. the root
  const double ustar = RTBIS(x_lo, x_hi, 1e-15, ub, zb, nu, trace ? &trace->halvings : nullptr);

  // 5. rough wall: the log-law constant of the next solve from the roughness
  // Reynolds number of this one
  if (TKE_ROUGH_WALL_ON(jw)) {
    double ks;
    if (MANN(jw)) {
      ks = sixth_power(TKE_ROUGHNESS_FACTOR(jw) * BOTTOM_FRICTION(i));
    } else {
      const ColumnSection s = column_section(i, kt, kb, jw, BATHYMETRY_WIDTH(kb, i));
      const double rh = s.area / s.perimeter;
      ks = sixth_power(TKE_ROUGHNESS_FACTOR(jw) / BOTTOM_FRICTION(i) * std::pow(rh, 0.16666666667));
    }
    const double kp = ustar * ks / nu;
    if (kp > 1.0) {
      const double lk = std::log(kp);
      const double g = std::exp(-0.217 * (lk * lk));
      const double b = (2.5 * lk + 5.5) * g + 8.5 * (1.0 - g);
      LOG_LAW_CONSTANT(i) = std::exp(0.41 * b / kp);
    } else {
      LOG_LAW_CONSTANT(i) = 9.535;
    }
  }
  return ustar;
}

void FRICTION_FROM_SHEAR_VELOCITY() {
  const int i = I, kt = KT, jw = JW;
  const int kb = KBOT(i);
  const double ustar = BOTTOM_FRICTION_VELOCITY(i);
  // a failed solve has no friction velocity to turn into a coefficient
  if (!(ustar > 0.0)) return;
  const ColumnSection s = column_section(i, kt, kb, jw, FACE_WIDTH(kb, i));
  const double rh = s.area / s.perimeter;
  const double um = 0.5 * (QC(i) + QC(i - 1)) / s.area;
  if (!(std::fabs(um) > 1e-20)) return;
  const double q = um / ustar;
  if (MANN(jw))
    BOTTOM_FRICTION(i) = std::pow(rh, 0.16666666667) / std::sqrt(9.81 * (q * q));
  else
    BOTTOM_FRICTION(i) = std::sqrt(9.81 * (q * q));
}

}  // namespace tv
