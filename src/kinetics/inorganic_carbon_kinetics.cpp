// Kinetic source and sink of total inorganic carbon (g/m^3/s): uptake and
// respiration of the organisms, decay and exchange of carbon dioxide with the
// air.
#include "kinetics/inorganic_carbon_kinetics.h"

namespace tv {

// Stand-in until the operation is built: it writes nothing.
void INORGANIC_CARBON_KINETICS() {}

}  // namespace tv
