// Kinetic source and sink of dissolved silica (g/m^3/s): algal and epiphyton
// uptake, decay of particulate biogenic silica and of sediment, release from
// the bottom and settling of the sorbed part.
#include "kinetics/dissolved_silica_kinetics.h"

namespace tv {

// Stand-in until the operation is built: it writes nothing.
void DISSOLVED_SILICA_KINETICS() {}

}  // namespace tv
