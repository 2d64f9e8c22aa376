// Kinetic source and sink of phosphate (g/m^3/s): uptake and release by algae,
// epiphyton and macrophytes, decay of organic matter and sediment, release from
// the bottom and settling of sorbed phosphate.
#include "kinetics/phosphate_kinetics.h"

namespace tv {

// Stand-in until the operation is built: it writes nothing.
void PHOSPHATE_KINETICS() {}

}  // namespace tv
