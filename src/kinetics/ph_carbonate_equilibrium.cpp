// pH and the carbonate species (carbon dioxide, bicarbonate, carbonate; g/m^3)
// of each cell from its inorganic carbon, alkalinity and temperature.
#include "kinetics/ph_carbonate_equilibrium.h"

namespace tv {

// Stand-in until the operation is built: it writes nothing.
void PH_CARBONATE_EQUILIBRIUM() {}

}  // namespace tv
