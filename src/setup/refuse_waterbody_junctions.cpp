// Junctions between branches of two waterbodies (an internal head, or an
// upstream end that continues another branch's last segment, whose joining
// branch lies in another waterbody) need the mapping of flows, momentum,
// heat and mass between two layerings, which this version does not yet have:
// such a run is refused before anything is computed. A branch fed by the
// outlets of a branch in another waterbody is no such junction and runs.
#include <string>

#include "common/model_arrays.h"
#include "setup/card_error.h"
#include "setup/setup_phases.h"

namespace tv {

namespace {
constexpr int BRANCH_CARD = 11;

int32_t branch_holding(int32_t s) {
  for (int32_t k = 1; k <= NBRANCHES; ++k)
    if (BRANCH_UP_SEGMENT(k) <= s && s <= BRANCH_DOWN_SEGMENT(k)) return k;
  return 0;
}

int32_t waterbody_holding(int32_t b) {
  for (int32_t w = 1; w <= NWATERBODIES; ++w)
    if (FIRST_BRANCH(w) <= b && b <= LAST_BRANCH(w)) return w;
  return 0;
}

// Refuse the end of branch b at segment h when h's branch lies in another waterbody.
void refuse_across(int32_t b, int32_t h, int field, const char* name) {
  const int32_t o = branch_holding(h);
  const int32_t ow = o == 0 ? 0 : waterbody_holding(o);
  const int32_t w = waterbody_holding(b);
  if (ow == 0 || w == 0 || ow == w) return;
  raise_card_error(BRANCH_CARD, b, field, name,
                   "branch " + std::to_string(b) + " of waterbody " + std::to_string(w) + " joins segment " +
                       std::to_string(h) + " of branch " + std::to_string(o) + " in waterbody " + std::to_string(ow) +
                       "; a junction between branches of two waterbodies cannot be run in this version");
}
}  // namespace

void REFUSE_WATERBODY_JUNCTIONS() {
  for (int32_t b = 1; b <= NBRANCHES; ++b) {
    if (BRANCH_UPSTREAM_INTERNAL_HEAD(b) || (BRANCH_UPSTREAM_LINKED(b) && !BRANCH_INFLOW_FROM_BRANCH(b)))
      refuse_across(b, UPSTREAM_HEAD_SEGMENT(b), 3, "UPSTREAM_HEAD_SEGMENT");
    if (BRANCH_DOWNSTREAM_INTERNAL_HEAD(b)) refuse_across(b, DOWNSTREAM_HEAD_SEGMENT(b), 4, "DOWNSTREAM_HEAD_SEGMENT");
  }
}

}  // namespace tv
