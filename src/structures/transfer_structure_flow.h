// Structure flow transfer: the flow (m^3/s) of one spillway, pump, pipe or
// gate in the trial step, taken out of the layers of its upstream segment (as a
// lateral withdrawal or through an outlet slot at the branch end) and put into
// its downstream segment (as a tributary entry or as outlet inflow of the
// receiving branch), carrying the flow-weighted temperature (deg C) and
// concentrations (g/m^3) of the water it took; below spillways and gates with
// their gas switch on, oxygen reset by the passage. Reverse flow runs from the
// downstream segment back to the upstream one.
#pragma once

#include <cstdint>

namespace tv {

enum class StructureType { spillway, pump, pipe, gate };

// Move structure `index` of `kind` with its flow of the step (QSPILL, QPUMP of
// a running pump, QPIPE, QGATE): appends its entries behind the step's lists.
void TRANSFER_STRUCTURE_FLOW(StructureType kind, int32_t index);

// Size and clear the once-per-run reverse-flow warnings of the structures
// (called at initialisation, after the counts are known).
void ALLOCATE_STRUCTURE_TRANSFER();
// Free them; safe when nothing was allocated.
void RELEASE_STRUCTURE_TRANSFER();

}  // namespace tv
