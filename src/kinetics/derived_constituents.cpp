// The derived quantities of every active cell for the outputs: organic carbon,
// nutrients, solids, chlorophyll, oxygen saturation and the others.
#include "kinetics/derived_constituents.h"

namespace tv {

// Stand-in until the operation is built: it writes nothing.
void DERIVED_CONSTITUENTS() {}

}  // namespace tv
