// Kinetic source and sink of particulate biogenic silica (g/m^3/s): algal
// mortality, decay and settling.
#include "kinetics/biogenic_silica_kinetics.h"

namespace tv {

// Stand-in until the operation is built: it writes nothing.
void BIOGENIC_SILICA_KINETICS() {}

}  // namespace tv
