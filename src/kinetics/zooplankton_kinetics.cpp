// Kinetic source and sink of every zooplankton group (g/m^3/s): growth by
// feeding, respiration, mortality and predation.
#include "kinetics/zooplankton_kinetics.h"

namespace tv {

// Stand-in until the operation is built: it writes nothing.
void ZOOPLANKTON_KINETICS() {}

}  // namespace tv
