// Kinetic source and sink of the phosphorus of CBOD group g, g/m^3/s: decay
// at the rate of the group's oxygen demand (1/s), which releases it as
// phosphate, and settling at the group's velocity (m/s), summed over the
// groups in slot 119.
#include "kinetics/cbod_p_kinetics.h"

#include "common/named_views.h"
#include "kinetics/cbod_member.h"

namespace tv {

void CBOD_P_KINETICS(int g) {
  cbod::member_kinetics(g, CBOD_P_INDEX, CBOD_P_CONCENTRATION, CBOD_P_SOURCE_SINK, FLUX_CBOD_P_SETTLING, nullptr);
}

}  // namespace tv
