// Spillways: the flow over each spillway crest (m^3/s) from the water levels
// on both sides, moved from its upstream to its downstream segment.
#include "structures/structure_stages.h"

namespace tv {

// Stand-in until the structures are built: no flow moved.
void SPILLWAY_STAGE() {}

}  // namespace tv
