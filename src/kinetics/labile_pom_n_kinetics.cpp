// Kinetic source and sink of the nitrogen of labile particulate organic matter
// (g/m^3/s).
#include "kinetics/labile_pom_n_kinetics.h"

namespace tv {

// Stand-in until the operation is built: it writes nothing.
void LABILE_POM_N_KINETICS() {}

}  // namespace tv
