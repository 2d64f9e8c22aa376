// Kinetic source and sink of ammonium (g/m^3/s): uptake by preference, release
// by respiration and decay, nitrification and release from the bottom.
#include "kinetics/ammonium_kinetics.h"

namespace tv {

// Stand-in until the operation is built: it writes nothing.
void AMMONIUM_KINETICS() {}

}  // namespace tv
