// Kinetic source and sink of the phosphorus of refractory particulate organic
// matter (g/m^3/s).
#include "kinetics/refractory_pom_p_kinetics.h"

namespace tv {

// Stand-in until the operation is built: it writes nothing.
void REFRACTORY_POM_P_KINETICS() {}

}  // namespace tv
