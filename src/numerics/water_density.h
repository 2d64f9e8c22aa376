// Density of water, kg/m^3, from its temperature, dissolved solids or
// salinity and suspended solids.
#pragma once

namespace tv {

// t: temperature, deg C; s: dissolved solids, g/m^3, in a fresh waterbody or
// salinity, ppt, in a salt one (the waterbody is JW, which the caller sets);
// ss: total suspended solids, g/m^3. Callers pass s and ss clamped at 0.
double WATER_DENSITY(const double& t, const double& s, const double& ss);

// The densities of n cells of waterbody JW: rho[k] := WATER_DENSITY(t[k],
// max(s[k], 0), max(ss[k], 0)) for k = 0 .. n - 1, the same numbers one by one.
void WATER_DENSITY_COLUMN(const double* t, const double* s, const double* ss, int n, double* rho);

}  // namespace tv
