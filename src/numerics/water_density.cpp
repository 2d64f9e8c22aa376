// Density of water, kg/m^3: the pure-water and salinity terms of the
// one-atmosphere international equation of state of seawater (1980), with
// linear additions for dissolved solids in fresh water and for suspended
// solids. The excess over 999 is summed first and 999 added last, so that the
// small terms keep their digits.
#include "numerics/water_density.h"

#include <algorithm>
#include <cmath>

#include "common/model_arrays.h"
#include "common/option_flags.h"
#include "common/run_state.h"

namespace tv {

namespace {

// The density for the waterbody's kind of water: with suspended solids, with
// dissolved solids of fresh water, with the salinity of sea water.
inline double density(double t, double s, double ss, bool solids, bool fresh, bool salt) {
  // pure water, less 999
  double r = ((((6.536332e-9 * t - 1.120083e-6) * t + 1.001685e-4) * t - 9.09529e-3) * t + 6.793952e-2) * t +
             0.842594;
  // suspended solids
  if (solids) r = r + 6.2e-4 * ss;
  // dissolved solids of fresh water
  if (fresh) r = r + s * ((4.99e-8 * t - 3.87e-6) * t + 8.221e-4);
  // salinity of sea water
  if (salt)
    r = r + s * ((((5.3875e-9 * t - 8.2467e-7) * t + 7.6438e-5) * t - 4.0899e-3) * t + 0.824493) +
        ((0 - 1.6546e-6 * t + 1.0227e-4) * t - 5.72466e-3) * (std::sqrt(s) * s) + 4.8314e-4 * s * s;
  return r + 999.0;
}

}  // namespace

double WATER_DENSITY(const double& t, const double& s, const double& ss) {
  return density(t, s, ss, SUSPENDED_SOLIDS_ON, FRESH(JW), SALT(JW));
}

void WATER_DENSITY_COLUMN(const double* t, const double* s, const double* ss, int n, double* rho) {
  const bool solids = SUSPENDED_SOLIDS_ON, fresh = FRESH(JW), salt = SALT(JW);
  for (int k = 0; k < n; ++k) rho[k] = density(t[k], std::max(s[k], 0.0), std::max(ss[k], 0.0), solids, fresh, salt);
}

}  // namespace tv
