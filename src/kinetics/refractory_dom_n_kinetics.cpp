// Kinetic source and sink of the nitrogen of refractory dissolved organic
// matter (g/m^3/s).
#include "kinetics/refractory_dom_n_kinetics.h"

namespace tv {

// Stand-in until the operation is built: it writes nothing.
void REFRACTORY_DOM_N_KINETICS() {}

}  // namespace tv
