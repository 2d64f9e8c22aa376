// Gates: the flow (m^3/s) under or over each gate from its opening and the
// water levels on both sides, moved from its upstream to its downstream segment.
#include "structures/structure_stages.h"

namespace tv {

// Stand-in until the structures are built: no flow moved.
void GATE_STAGE() {}

}  // namespace tv
