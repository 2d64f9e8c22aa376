// Kinetic source and sink of iron (g/m^3/s): settling and release from the
// bottom under low oxygen.
#include "kinetics/iron_kinetics.h"

namespace tv {

// Stand-in until the operation is built: it writes nothing.
void IRON_KINETICS() {}

}  // namespace tv
