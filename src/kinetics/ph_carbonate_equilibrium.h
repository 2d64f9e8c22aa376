// pH and the carbonate species (carbon dioxide, bicarbonate, carbonate; g C/m^3)
// of each cell from its inorganic carbon, alkalinity and temperature.
#pragma once

namespace tv {

// Activity coefficients of dissolved carbon dioxide, monovalent and divalent
// ions, and the equilibrium constants of water and of the first and second
// dissociation of carbonic acid on the concentration scale (mol/L), at the
// temperature tk (K) and the ionic strength is (mol/L).
struct CarbonateConstants {
  double gamma0, gamma1, gamma2;
  double kw, k1, k2;
};
CarbonateConstants carbonate_constants(double tk, double is);

// Works on the cells of the current branch (JW, KT, BRANCH_INDEX,
// CURRENT_UPSTREAM_SEGMENT .. CURRENT_DOWNSTREAM_SEGMENT, layers KT .. KBOT(I)).
void PH_CARBONATE_EQUILIBRIUM();

}  // namespace tv
