// Organic sediment of each cell (g/m^3 of cell volume): settling of organic
// matter and algae onto the bottom, decay, burial and down-slope movement.
#include "kinetics/sediment_kinetics.h"

namespace tv {

// Stand-in until the operation is built: it writes nothing.
void SEDIMENT_KINETICS() {}

}  // namespace tv
