// Kinetic source and sink of nitrate (g/m^3/s): uptake by algae and epiphyton,
// nitrification, denitrification and uptake by the sediment.
#include "kinetics/nitrate_kinetics.h"

namespace tv {

// Stand-in until the operation is built: it writes nothing.
void NITRATE_KINETICS() {}

}  // namespace tv
