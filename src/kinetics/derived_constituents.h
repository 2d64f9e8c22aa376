// The derived quantities of every active cell for the outputs: organic carbon,
// nutrients, solids, chlorophyll, oxygen saturation and the others.
#pragma once

namespace tv {

// Works on every waterbody and branch; sets the loop scalars it needs.
void DERIVED_CONSTITUENTS();

}  // namespace tv
