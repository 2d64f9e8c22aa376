// Spillways: the flow over each spillway crest (m^3/s) from the water levels
// on both sides, moved from its upstream to its downstream segment.
#include "common/model_arrays.h"
#include "structures/spillway_discharge.h"
#include "structures/structure_stages.h"
#include "structures/transfer_structure_flow.h"

namespace tv {

void SPILLWAY_STAGE() {
  SPILLWAY_DISCHARGE();
  // A spillway with no flow moves nothing.
  for (int32_t p = 1; p <= NSPILLWAYS; ++p) TRANSFER_STRUCTURE_FLOW(StructureType::spillway, p);
}

}  // namespace tv
