// Algebraic closures of the unstratified vertical eddy viscosity AZ0 (m^2/s)
// at an interface of a face: Nikuradse's open-channel mixing length, the
// renormalisation-group viscosity, the parabolic profile u* z (1 - z/h), and
// the shear-and-stress mixing length, whose length is depth-scaled ("TVN") or
// the largest layer thickness (the default). Heights above the bed (m) are
// measured along the slope and averaged over the two segments of the face.
#include "hydrodynamics/mixing_length_closures.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "common/constants.h"
#include "common/errors.h"
#include "common/initial_state.h"
#include "common/model_arrays.h"
#include "common/named_views.h"
#include "common/run_state.h"

namespace tv {

namespace {

double sq(double x) { return x * x; }

// Height of the bottom face of layer k above the bed of segment s, along the slope.
double height_above_bed(int32_t k, int32_t s, double cslope) {
  return (LAYER_TOP_ELEVATION(k + 1, s) - LAYER_TOP_ELEVATION(KBOT(s), s) + H2(KBOT(s), s) * cslope) / cslope;
}

// Nikuradse's mixing length of a column of depth h at relative height zeta.
double nikuradse_length(double h, double zeta) {
  return h * (0.14 - 0.08 * sq(1.0 - zeta) - 0.06 * sq(sq(1.0 - zeta)));
}

// Whether the closure's friction velocity comes from the bottom slope.
bool slope_closure(const Text<8>& word) { return word == "     RNG" || word == "   PARAB"; }
bool slope_closure(MixingClosure c) { return c == MixingClosure::rng || c == MixingClosure::parabolic; }

}  // namespace

MixingClosure MIXING_CLOSURE_OF(int32_t jw) {
  const Text<8>& word = CLOSURE_KIND(jw);
  if (word == "    NICK") return MixingClosure::nikuradse;
  if (word == "     RNG") return MixingClosure::rng;
  if (word == "   PARAB") return MixingClosure::parabolic;
  if (word == "     TVN") return MixingClosure::tvn;
  return MixingClosure::mixing_length;
}

double MIXING_LENGTH_CLOSURES(int32_t k, int32_t i, MixingColumn& c) {
  const double cslope = SLOPE_COSINE(BRANCH_INDEX);
  const int32_t kt = KT;

  // Column values at the first interface.
  if (k == kt) {
    c.depth_i = (ELWS(i) - LAYER_TOP_ELEVATION(KBOT(i), i) + H2(KBOT(i), i) * cslope) / cslope;
    c.depth_next = (ELWS(i + 1) - LAYER_TOP_ELEVATION(KBOT(i + 1), i + 1) + H2(KBOT(i + 1), i + 1) * cslope) / cslope;
    c.mean_depth = (c.depth_i + c.depth_next) / 2.0;
    c.zsum = (c.depth_i - H2(kt, i)) + (c.depth_next - H2(kt, i + 1));
    if (slope_closure(c.closure)) {
      if (BRANCH_SLOPE(BRANCH_INDEX) > 0.0) {
        c.friction_velocity = std::sqrt(GRAVITY * c.mean_depth * BRANCH_SLOPE(BRANCH_INDEX));
      } else {
        // A level (or upward-sloping) branch: the mean over the face's layers
        // of the stress the last step's viscosity and this step's shear give.
        double sum = 0.0;
        for (int32_t kk = kt; kk <= FACE_BOTTOM_LAYER(i); ++kk)
          sum = sum + std::sqrt(VERTICAL_EDDY_VISCOSITY(kk - 1, i) * std::sqrt(VERTICAL_SHEAR_SQUARED(kk - 1, i)) /
                                RHO(kk, i));
        c.friction_velocity = sum / (FACE_BOTTOM_LAYER(i) - kt + 1);
      }
    }
  } else {
    c.zsum = height_above_bed(k, i, cslope) + height_above_bed(k, i + 1, cslope);
  }

  const double zeta = c.zsum / (c.depth_i + c.depth_next);
  const double z = c.zsum / 2.0;
  const double s = VERTICAL_SHEAR_SQUARED(k, i);

  switch (c.closure) {
    case MixingClosure::nikuradse:
      return std::max(1.4e-6, sq(nikuradse_length(c.mean_depth, zeta)) * std::sqrt(s));
    case MixingClosure::rng: {
      // molecular viscosity of water at the cell's temperature
      const double tw = T2(k, i);
      const double nu = tw <= 30.0 ? std::exp((tw + 495.691) / -37.3877) : std::exp((tw + 782.19) / -57.76);
      const double r = z * c.friction_velocity / nu;
      const double x = 1.0 + std::max(0.0, 0.08477 * (sq(r) * r) *
                                               (sq(1.0 - z / c.mean_depth) * (1.0 - z / c.mean_depth)) - 100.0);
      return std::max(1.4e-6, nu * std::pow(x, 0.33333333333333));
    }
    case MixingClosure::parabolic:
      return std::max(1.4e-6, 0.41 * c.friction_velocity * z * (1.0 - zeta));
    default:
      break;
  }
  // Shear-and-stress mixing length: the stress of the wind and of junction
  // inflows over the last step's viscosity stands for the shear it drives.
  const double tau = BRANCH_INFLOW_STRESS(k, i) + WIND_STRESS(i) * WIND_STRESS_DECAY(k, i);
  const double stress_shear = sq(tau / (VERTICAL_EDDY_VISCOSITY(k, i) + 1e-20));
  if (c.closure == MixingClosure::tvn)
    return 0.4 * sq(nikuradse_length(c.mean_depth, zeta)) * std::sqrt(s + stress_shear) + 1.4e-6;
  return 0.4 * MAX_LAYER_THICKNESS_SQUARED * std::sqrt(s + stress_shear) + 1.4e-6;
}

void NOTE_UPSLOPE_BRANCHES() {
  for (int32_t w = 1; w <= NWATERBODIES; ++w) {
    if (!slope_closure(CLOSURE_KIND(w))) continue;
    for (int32_t b = FIRST_BRANCH(w); b <= LAST_BRANCH(w); ++b)
      if (BRANCH_SLOPE(b) < 0.0)
        write_warning("Branch " + std::to_string(b) + " slopes upwards: the closure \"" +
                      std::string(CLOSURE_KIND(w).view()) + "\" of waterbody " + std::to_string(w) +
                      " takes its friction velocity as for a level branch, from the shear of each column");
  }
}

}  // namespace tv
