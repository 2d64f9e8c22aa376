// Gates: the flow (m^3/s) under or over each gate from its opening and the
// water levels on both sides, moved from its upstream to its downstream segment.
#include "common/model_arrays.h"
#include "structures/gate_discharge.h"
#include "structures/structure_stages.h"
#include "structures/transfer_structure_flow.h"

namespace tv {

void GATE_STAGE() {
  GATE_DISCHARGE();
  // A closed gate moves nothing; the gates' entries are the last of the step.
  for (int32_t g = 1; g <= NGATES; ++g) TRANSFER_STRUCTURE_FLOW(StructureType::gate, g);
}

}  // namespace tv
