// Kinetic source and sink of the nitrogen of refractory particulate organic
// matter (g/m^3/s).
#include "kinetics/refractory_pom_n_kinetics.h"

namespace tv {

// Stand-in until the operation is built: it writes nothing.
void REFRACTORY_POM_N_KINETICS() {}

}  // namespace tv
