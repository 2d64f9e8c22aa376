// Kinetic source and sink of the phosphorus of labile particulate organic
// matter (g/m^3/s).
#include "kinetics/labile_pom_p_kinetics.h"

namespace tv {

// Stand-in until the operation is built: it writes nothing.
void LABILE_POM_P_KINETICS() {}

}  // namespace tv
