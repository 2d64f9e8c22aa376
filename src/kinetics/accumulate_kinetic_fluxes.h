// Kinetic-flux sums of one waterbody: the mass (g) that each listed process
// moved in each cell since the last flux output.
#pragma once

namespace tv {

// For waterbody JW: KINETIC_FLUX_SUM += KINETIC_FLUX x CELL_VOLUME x DLT for
// every listed slot, slot by slot, segment by segment, layer by layer.
void ACCUMULATE_KINETIC_FLUXES();

}  // namespace tv
