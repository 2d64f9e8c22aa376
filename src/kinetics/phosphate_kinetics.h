// Kinetic source and sink of phosphate (g/m^3/s): uptake and release by algae,
// epiphyton and macrophytes, decay of organic matter and sediment, release from
// the bottom and settling of sorbed phosphate.
#pragma once

namespace tv {

// Works on the cells of the current branch (JW, KT, BRANCH_INDEX,
// CURRENT_UPSTREAM_SEGMENT .. CURRENT_DOWNSTREAM_SEGMENT, layers KT .. KBOT(I)).
void PHOSPHATE_KINETICS();

}  // namespace tv
