// Kinetic source and sink of ammonium (g/m^3/s): uptake and respiration of the
// organisms, decay of organic matter, CBOD and sediment, release under anoxia,
// nitrification; and the ammonium preference that splits a group's nitrogen
// uptake between ammonium and nitrate.
#pragma once

namespace tv {

// The ammonium share of the group being processed (dimensionless), and the
// nitrate share 1 - NH4_PREFERENCE that the nitrate kinetics use.
inline double NH4_PREFERENCE = 0.0;

// The ammonium share of a group's nitrogen uptake at ammonium nh4 and nitrate
// no3 (g/m^3): option 2 weighs both against the half-saturation h (g/m^3),
// which must then be positive; any other option takes ammonium in proportion.
inline double ammonium_preference(int option, double h, double nh4, double no3) {
  if (option == 2) return nh4 * no3 / ((h + nh4) * (h + no3)) + nh4 * h / ((no3 + nh4 + 1e-20) * (h + no3));
  return nh4 / (nh4 + no3 + 1e-20);
}

// Works on the cells of the current branch (JW, KT, BRANCH_INDEX,
// CURRENT_UPSTREAM_SEGMENT .. CURRENT_DOWNSTREAM_SEGMENT, layers KT .. KBOT(I)).
void AMMONIUM_KINETICS();

}  // namespace tv
