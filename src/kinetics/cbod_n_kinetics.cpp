// Kinetic source and sink of the nitrogen of CBOD group g, g/m^3/s: decay
// at the rate of the group's oxygen demand (1/s), which releases it as
// ammonium, and settling at the group's velocity (m/s), summed over the
// groups in slot 120.
#include "kinetics/cbod_n_kinetics.h"

#include "common/named_views.h"
#include "kinetics/cbod_member.h"

namespace tv {

void CBOD_N_KINETICS(int g) {
  cbod::member_kinetics(g, CBOD_N_INDEX, CBOD_N_CONCENTRATION, CBOD_N_SOURCE_SINK, FLUX_CBOD_N_SETTLING, nullptr);
}

}  // namespace tv
