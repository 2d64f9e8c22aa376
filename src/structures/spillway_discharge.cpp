// Spillway discharge: the flow QSPILL (m^3/s, positive from the upstream to
// the downstream segment) over every spillway crest. Free flow follows
// a1 (head over the crest)^b1, drowned flow a2 (level difference)^b2; a level
// at the crest already counts as reaching it. Without a downstream segment the
// water falls to a fixed level of -1 m and the crest is never drowned.
#include "structures/spillway_discharge.h"

#include <cmath>

#include "common/model_arrays.h"
#include "structures/structure_levels.h"

namespace tv {

namespace {
// The level below a spillway that leaves the model, m.
constexpr double NO_DOWNSTREAM_LEVEL = -1.0;
}  // namespace

void SPILLWAY_DISCHARGE() {
  for (int32_t p = 1; p <= NSPILLWAYS; ++p) {
    const int32_t ds = SPILLWAY_DOWNSTREAM_SEGMENT(p);
    const double crest = SPILLWAY_CREST(p);
    const double up =
        structure_upstream_level(SPILLWAY_UPSTREAM_SEGMENT(p), SPILLWAY_UPSTREAM_BRANCH(p), SPILLWAY_LATERAL(p));
    const double down = structure_downstream_level(ds, SPILLWAY_DOWNSTREAM_BRANCH(p), NO_DOWNSTREAM_LEVEL);

    // Dry on both sides of the crest.
    if (!(up >= crest) && !(down >= crest)) {
      QSPILL(p) = 0.0;
      continue;
    }

    // Drowned by the downstream level.
    bool submerged = false;
    const double hd = down - crest;
    if (SPILLWAY_SUBMERGED_COEFF(p) != 0.0 && ds != 0 && hd > 0.0) {
      const double v =
          structure_upstream_velocity(SPILLWAY_UPSTREAM_SEGMENT(p), SPILLWAY_UPSTREAM_BRANCH(p),
                                      SPILLWAY_UPSTREAM_WATERBODY(p));
      submerged = structure_submerged(hd, v, up, crest);
    }

    const double a1 = SPILLWAY_FREE_COEFF(p), b1 = SPILLWAY_FREE_EXPONENT(p);
    const double a2 = SPILLWAY_SUBMERGED_COEFF(p), b2 = SPILLWAY_SUBMERGED_EXPONENT(p);
    if (submerged) {
      if (down <= up)
        QSPILL(p) = a2 * std::pow(up - down, b2);
      else
        QSPILL(p) = -a2 * std::pow(down - up, b2);
    } else {
      const double head = up - crest;
      if (head >= 0.0)
        QSPILL(p) = a1 * std::pow(head, b1);
      else
        QSPILL(p) = -a1 * std::pow(-head, b1);
    }
  }
}

}  // namespace tv
