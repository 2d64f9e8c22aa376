// What lies beyond each end of every branch: a flow boundary, a head at a
// segment of another branch (internal head), a head from an elevation file
// (external head, segment -1), or, at the upstream end, a link that continues
// another branch and takes its outflow (mutual: the other branch's downstream
// head is this branch's first segment; requested: the head segment is given
// with a minus sign). Also the branch that receives each branch's outflow,
// the waterbody flags of external heads and of a level bottom, and the wall
// flags of the turbulence closure.
#include <cstdlib>

#include "common/model_arrays.h"
#include "setup/card_error.h"
#include "setup/setup_phases.h"

namespace tv {

namespace {
constexpr int BRANCH_CARD = 11;

// The first branch, in branch order, whose segment range holds segment s; 0
// when none does.
int32_t first_branch_holding(int64_t s) {
  for (int32_t k = 1; k <= NBRANCHES; ++k)
    if (BRANCH_UP_SEGMENT(k) <= s && s <= BRANCH_DOWN_SEGMENT(k)) return k;
  return 0;
}
}  // namespace

void CLASSIFY_BRANCH_BOUNDARIES() {
  // 1. No branch receives another's outflow yet; the downstream head in use
  // is the one read.
  DOWNSTREAM_RECEIVING_BRANCH.fill(0);
  for (int32_t jb = 1; jb <= NBRANCHES; ++jb) CURRENT_DOWNSTREAM_HEAD_SEGMENT(jb) = DOWNSTREAM_HEAD_SEGMENT(jb);

  // 2. Both ends of every branch.
  for (int32_t b = 1; b <= NBRANCHES; ++b) {
    const int32_t u = UPSTREAM_HEAD_SEGMENT(b);
    const int32_t d = DOWNSTREAM_HEAD_SEGMENT(b);
    BRANCH_UPSTREAM_FLOW_BOUNDARY(b) = u == 0;
    BRANCH_DOWNSTREAM_FLOW_BOUNDARY(b) = d == 0;
    UPSTREAM_HEAD_BOUNDARY(b) = u != 0;
    BRANCH_UPSTREAM_INTERNAL_HEAD(b) = u > 0;

    // Link search: the head segment is the last segment of the first branch
    // that holds it.
    bool linked = false;
    if (UPSTREAM_HEAD_BOUNDARY(b)) {
      const int64_t s = std::abs(static_cast<int64_t>(u));
      const int32_t k = first_branch_holding(s);
      if (k > 0 && s == BRANCH_DOWN_SEGMENT(k)) {
        // Mutual link: branch k's downstream head is this branch's first segment.
        if (DOWNSTREAM_HEAD_SEGMENT(k) == BRANCH_UP_SEGMENT(b)) {
          BRANCH_UPSTREAM_FLOW_BOUNDARY(b) = true;
          UPSTREAM_FROM_BRANCH(b) = true;
          BRANCH_UPSTREAM_LINKED(b) = true;
          UPSTREAM_HEAD_BOUNDARY(b) = false;
          BRANCH_UPSTREAM_INTERNAL_HEAD(b) = false;
        }
        // Requested link: the outflow of the first branch ending at s feeds
        // this branch, and the head segment is taken without its sign.
        if (u < 0) {
          int32_t f = 1;
          while (BRANCH_DOWN_SEGMENT(f) != s) ++f;
          BRANCH_UPSTREAM_FLOW_BOUNDARY(b) = true;
          BRANCH_INFLOW_FROM_BRANCH(b) = true;
          BRANCH_OUTFLOW_TO_BRANCH(f) = true;
          BRANCH_UPSTREAM_LINKED(b) = true;
          UPSTREAM_HEAD_BOUNDARY(b) = false;
          UPSTREAM_HEAD_SEGMENT(b) = BRANCH_DOWN_SEGMENT(f);
          DOWNSTREAM_RECEIVING_BRANCH(f) = b;
          linked = true;
        }
      }
    }
    // A segment given with a minus sign asks for a link; one that cannot be
    // made would leave a head boundary of no kind.
    if (u < -1 && !linked)
      raise_card_error(BRANCH_CARD, b, 3, "UPSTREAM_HEAD_SEGMENT",
                       "a negative upstream head segment must be -1 or the last segment of the first branch "
                       "that holds it");

    BRANCH_DOWNSTREAM_INTERNAL_HEAD(b) = d > 0;
    DOWNSTREAM_HEAD_BOUNDARY(b) = d != 0;
    BRANCH_UPSTREAM_EXTERNAL_HEAD(b) = UPSTREAM_HEAD_SEGMENT(b) == -1;
    BRANCH_DOWNSTREAM_EXTERNAL_HEAD(b) = d == -1;
  }

  // 3. Per waterbody, in one loop with the wall flags of the turbulence
  // closure: an external head at either end of some branch, and a bottom
  // that is level in every branch.
  for (int32_t w = 1; w <= NWATERBODIES; ++w) {
    TKE_SIDEWALL_ON(w) = TKE_SIDEWALL_COEFFICIENT(w) > 0.0;
    TKE_ROUGH_WALL_ON(w) = TKE_ROUGHNESS_FACTOR(w) > 0.0;
    for (int32_t b = FIRST_BRANCH(w); b <= LAST_BRANCH(w); ++b) {
      if (BRANCH_UPSTREAM_EXTERNAL_HEAD(b) || BRANCH_DOWNSTREAM_EXTERNAL_HEAD(b)) WATERBODY_EXTERNAL_HEAD(w) = true;
      if (BRANCH_SLOPE(b) != 0.0) WATERBODY_ZERO_SLOPE(w) = false;
    }
  }
}

}  // namespace tv
