// Gate discharge: the flow QGATE (m^3/s, positive from the upstream to the
// downstream segment) through every gate. An orifice passes
// c (head)^a (opening)^b, a weir c (head)^a; drowned laws take the level
// difference as head. A gate opens only when one level stands strictly above
// its crest, and takes the weir form once its opening reaches 0.8 of the
// upstream head. Without a downstream segment the water falls to a fixed level
// of -100 m. A flow series ("    FLOW") gives the flow itself.
#include "structures/gate_discharge.h"

#include <algorithm>
#include <cmath>

#include "common/model_arrays.h"
#include "structures/structure_levels.h"

namespace tv {

namespace {

// The level below a gate that leaves the model, m.
constexpr double NO_DOWNSTREAM_LEVEL = -100.0;

// c |h|^e with the sign of h (a head of 0 counts as positive).
double signed_law(double c, double h, double e) {
  if (h >= 0.0) return c * std::pow(h, e);
  return -(c * std::pow(-h, e));
}

}  // namespace

void GATE_DISCHARGE() {
  for (int32_t g = 1; g <= NGATES; ++g) {
    // A flow series: the gate passes what the file gives.
    if (GATE_SERIES_KIND(g) == "    FLOW") {
      QGATE(g) = GATE_OPENING(g);
      continue;
    }
    const int32_t ds = GATE_DOWNSTREAM_SEGMENT(g);
    const double crest = GATE_CREST(g);
    const double opening = GATE_OPENING(g);
    const double up = structure_upstream_level(GATE_UPSTREAM_SEGMENT(g), GATE_UPSTREAM_BRANCH(g), GATE_LATERAL(g));
    const double down = structure_downstream_level(ds, GATE_DOWNSTREAM_BRANCH(g), NO_DOWNSTREAM_LEVEL);

    // Closed, or no water above the crest on either side.
    if (opening == 0.0 || (!(up > crest) && !(down > crest))) {
      QGATE(g) = 0.0;
      continue;
    }

    // Drowned by the downstream level.
    bool submerged = false;
    const double hd = down - crest;
    if (GATE_SUBMERGED_COEFF(g) != 0.0 && ds != 0 && hd > 0.0) {
      const double v =
          structure_upstream_velocity(GATE_UPSTREAM_SEGMENT(g), GATE_UPSTREAM_BRANCH(g), GATE_UPSTREAM_WATERBODY(g));
      submerged = structure_submerged(hd, v, up, crest);
    }
    // The weir form, once the opening clears the upstream head.
    const bool weir = opening >= 0.8 * (up - crest) && GATE_WEIR_FREE_COEFF(g) != 0.0;

    const double delta = up - down;
    if (weir && submerged) {
      const double q = GATE_WEIR_SUBMERGED_COEFF(g) * std::pow(std::fabs(delta), GATE_WEIR_SUBMERGED_EXPONENT(g));
      QGATE(g) = down <= up ? q : -q;
    } else if (weir) {
      const double head = up - std::max(crest, down);
      QGATE(g) = signed_law(GATE_WEIR_FREE_COEFF(g), head, GATE_WEIR_FREE_EXPONENT(g));
    } else if (submerged) {
      const double q = GATE_SUBMERGED_COEFF(g) * std::pow(std::fabs(delta), GATE_SUBMERGED_HEAD_EXPONENT(g)) *
                       std::pow(opening, GATE_SUBMERGED_OPENING_EXPONENT(g));
      QGATE(g) = down <= up ? q : -q;
    } else {
      // The submerged opening exponent stands for an elevation in the crest's
      // place when the submerged law is off.
      double head = up - crest;
      if (GATE_SUBMERGED_COEFF(g) == 0.0 && GATE_SUBMERGED_OPENING_EXPONENT(g) != 0.0)
        head = up - GATE_SUBMERGED_OPENING_EXPONENT(g);
      const double q = GATE_FREE_COEFF(g) * std::pow(std::fabs(head), GATE_FREE_HEAD_EXPONENT(g)) *
                       std::pow(opening, GATE_FREE_OPENING_EXPONENT(g));
      QGATE(g) = head >= 0.0 ? q : -q;
    }
  }
}

}  // namespace tv
