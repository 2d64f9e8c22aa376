// Saturation concentration of dissolved oxygen, g/m^3, at a water temperature
// (deg C), scaled by the barometric pressure ratio of the site and, in salt
// water, reduced by the salinity (g/m^3 of dissolved solids, taken as ppt).
#pragma once

namespace tv {

// T water temperature (deg C), S dissolved solids of the cell, P pressure
// ratio of the segment, salt whether the waterbody is salt water.
double DO_SATURATION(double T, double S, double P, bool salt);

}  // namespace tv
