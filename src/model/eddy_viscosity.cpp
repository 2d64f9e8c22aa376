// Vertical eddy viscosity at the interfaces of a face (m^2/s): the
// unstratified value of the waterbody's closure, damped by the gradient
// Richardson number g (drho/dz) / (1000 (du/dz)^2) as exp(-1.5 Ri) towards the
// molecular floor 1.4e-6; the diffusivity is 0.14 of the damped value over a
// floor of 1.4e-7. The lower bound on Ri keeps the damped viscosity at most
// the waterbody's maximum, even in unstable water.
#include "model/eddy_viscosity.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "common/constants.h"
#include "common/errors.h"
#include "common/model_arrays.h"
#include "common/named_views.h"
#include "common/run_state.h"
#include "model/mixing_length_closures.h"

namespace tv {

namespace {
bool keps_word(const Text<8>& word) { return word == "     TKE" || word == "    TKE1"; }
}  // namespace

// Stand-in until the k-epsilon closures are built: their words run the default mixing-length closure.
bool KEPS_CLOSURE_ON(int32_t /*jw*/) { return false; }

void NOTE_CLOSURES() {
  // Stand-in note until the k-epsilon closures are built.
  for (int32_t w = 1; w <= NWATERBODIES; ++w)
    if (keps_word(CLOSURE_KIND(w)))
      write_warning("Waterbody " + std::to_string(w) + ": the k-epsilon closure \"" +
                    std::string(CLOSURE_KIND(w).view()) +
                    "\" is not built in this version; the default mixing-length closure is used");
  NOTE_UPSLOPE_BRANCHES();
}

void EDDY_VISCOSITY() {
  const int32_t fbl = FACE_BOTTOM_LAYER(I);
  // Shear of every interface before any viscosity.
  for (K = KT; K <= fbl - 1; ++K) {
    const double shear =
        (U(K + 1, I) - U(K, I)) / (0.5 * (LAYER_CENTRE_DISTANCE(K, I) + LAYER_CENTRE_DISTANCE(K, I + 1)));
    VERTICAL_SHEAR_SQUARED(K, I) = shear * shear;
  }
  for (K = KT; K <= fbl - 1; ++K) {
    const double az0 = MIXING_LENGTH_CLOSURES();
    // density gradient, positive when the water below is denser
    const double g = (RHO(K + 1, I) - RHO(K, I) + RHO(K + 1, I + 1) - RHO(K, I + 1)) /
                     (LAYER_CENTRE_DISTANCE(K, I) + LAYER_CENTRE_DISTANCE(K, I + 1));
    const double rimin = 0.666666667 * std::log(az0 / MAXIMUM_VERTICAL_EDDY_VISCOSITY(JW));
    double ri = GRAVITY * g / (1000.0 * VERTICAL_SHEAR_SQUARED(K, I) + 1e-20);
    ri = std::max(ri, rimin);
    ri = std::min(ri, 10.0);
    const double f = std::exp(-1.5 * ri);
    VERTICAL_EDDY_VISCOSITY(K, I) = std::max(1.4e-6, az0 * f + 1.4e-6 * (1.0 - f));
    VERTICAL_EDDY_DIFFUSIVITY(K, I) = std::max(1.4e-7, 0.14 * (az0 * f + 1.4e-7 * (1.0 - f)));
  }
}

}  // namespace tv
