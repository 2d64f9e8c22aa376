// Kinetic source and sink of the oxygen demand of CBOD group g, g/m^3/s:
// first-order decay at the group's per-cell rate (1/s) and settling at its
// velocity (m/s). The settling of all groups is summed in slot 110 and their
// decay in slot 54, the CBOD decay that the flux tables list.
#include "kinetics/cbod_kinetics.h"

#include "common/named_views.h"
#include "kinetics/cbod_member.h"

namespace tv {

void CBOD_KINETICS(int g) {
  cbod::member_kinetics(g, CBOD_INDEX, CBOD_CONCENTRATION, CBOD_SOURCE_SINK, FLUX_CBOD_SETTLING, &FLUX_CBOD_DECAY);
}

}  // namespace tv
