// Kinetic source and sink of labile dissolved organic matter (g/m^3/s):
// excretion and mortality of the organisms, decay and transfer to the
// refractory pool.
#include "kinetics/labile_dom_kinetics.h"

namespace tv {

// Stand-in until the operation is built: it writes nothing.
void LABILE_DOM_KINETICS() {}

}  // namespace tv
