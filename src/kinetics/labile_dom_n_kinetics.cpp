// Kinetic source and sink of the nitrogen of labile dissolved organic matter
// (g/m^3/s).
#include "kinetics/labile_dom_n_kinetics.h"

namespace tv {

// Stand-in until the operation is built: it writes nothing.
void LABILE_DOM_N_KINETICS() {}

}  // namespace tv
