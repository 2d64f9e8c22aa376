// Kinetic source and sink of refractory particulate organic matter (g/m^3/s):
// transfer from the labile pool, macrophyte mortality, decay and settling.
#include "kinetics/refractory_pom_kinetics.h"

namespace tv {

// Stand-in until the operation is built: it writes nothing.
void REFRACTORY_POM_KINETICS() {}

}  // namespace tv
