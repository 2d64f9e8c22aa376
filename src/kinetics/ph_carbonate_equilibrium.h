// pH and the carbonate species (carbon dioxide, bicarbonate, carbonate; g/m^3)
// of each cell from its inorganic carbon, alkalinity and temperature.
#pragma once

namespace tv {

// Works on the cells of the current branch (JW, KT, BRANCH_INDEX,
// CURRENT_UPSTREAM_SEGMENT .. CURRENT_DOWNSTREAM_SEGMENT, layers KT .. KBOT(I)).
void PH_CARBONATE_EQUILIBRIUM();

}  // namespace tv
