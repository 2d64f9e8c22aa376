// Kinetic source and sink of labile particulate organic matter (g/m^3/s):
// mortality of the organisms, decay, transfer to the refractory pool and
// settling.
#include "kinetics/labile_pom_kinetics.h"

namespace tv {

// Stand-in until the operation is built: it writes nothing.
void LABILE_POM_KINETICS() {}

}  // namespace tv
