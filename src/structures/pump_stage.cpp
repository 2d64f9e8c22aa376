// Pumps: each pump switched on and off by the water level (m) at its intake
// within its operating days, and a running pump's fixed flow (m^3/s) moved
// from its intake segment to its receiving segment.
#include "structures/structure_stages.h"

namespace tv {

// Stand-in until the structures are built: no flow moved.
void PUMP_STAGE() {}

}  // namespace tv
