// Kinetic source and sink of refractory dissolved organic matter (g/m^3/s):
// transfer from the labile pool and decay.
#include "kinetics/refractory_dom_kinetics.h"

namespace tv {

// Stand-in until the operation is built: it writes nothing.
void REFRACTORY_DOM_KINETICS() {}

}  // namespace tv
