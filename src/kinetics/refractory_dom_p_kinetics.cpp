// Kinetic source and sink of the phosphorus of refractory dissolved organic
// matter (g/m^3/s).
#include "kinetics/refractory_dom_p_kinetics.h"

namespace tv {

// Stand-in until the operation is built: it writes nothing.
void REFRACTORY_DOM_P_KINETICS() {}

}  // namespace tv
