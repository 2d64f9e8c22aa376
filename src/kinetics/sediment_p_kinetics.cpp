// Phosphorus of the organic sediment of each cell (g/m^3): what settles onto
// the bottom with the organic matter, less its decay and burial.
#include "kinetics/sediment_p_kinetics.h"

namespace tv {

// Stand-in until the operation is built: it writes nothing.
void SEDIMENT_P_KINETICS() {}

}  // namespace tv
