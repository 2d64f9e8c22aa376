// Kinetic source and sink of dissolved oxygen (g/m^3/s): production and
// respiration of the organisms, decay, nitrification, sediment and bottom
// demand and reaeration at the surface.
#include "kinetics/dissolved_oxygen_kinetics.h"

namespace tv {

// Stand-in until the operation is built: it writes nothing.
void DISSOLVED_OXYGEN_KINETICS() {}

}  // namespace tv
