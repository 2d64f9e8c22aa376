// Vertical eddy viscosity at the interfaces of a face (m^2/s): the
// unstratified value of the waterbody's closure, damped by the gradient
// Richardson number g (drho/dz) / (1000 (du/dz)^2) as exp(-1.5 Ri) towards the
// molecular floor 1.4e-6; the diffusivity is 0.14 of the damped value over a
// floor of 1.4e-7. The lower bound on Ri keeps the damped viscosity at most
// the waterbody's maximum, even in unstable water.
#include "hydrodynamics/eddy_viscosity.h"

#include <algorithm>
#include <cmath>

#include "common/constants.h"
#include "common/model_arrays.h"
#include "common/named_views.h"
#include "common/run_state.h"
#include "hydrodynamics/keps_closure.h"
#include "hydrodynamics/keps_wall_closure.h"
#include "hydrodynamics/mixing_length_closures.h"

namespace tv {

// The word is read again on every call: a failing wall-function closure
// turns its waterbody to "     TKE" for the rest of the run.
bool KEPS_CLOSURE_ON(int32_t jw) { return CLOSURE_KIND(jw) == "     TKE" || CLOSURE_KIND(jw) == "    TKE1"; }

void NOTE_CLOSURES() { NOTE_UPSLOPE_BRANCHES(); }

void EDDY_VISCOSITY() {
  // The k-epsilon closures replace the whole computation of their segment.
  if (CLOSURE_KIND(JW) == "     TKE") {
    KEPS_CLOSURE(I);
    return;
  }
  if (CLOSURE_KIND(JW) == "    TKE1") {
    KEPS_WALL_CLOSURE();
    return;
  }
  ALGEBRAIC_EDDY_VISCOSITY(I, MIXING_CLOSURE_OF(JW));
}

void ALGEBRAIC_EDDY_VISCOSITY(int32_t i, MixingClosure closure) {
  const int32_t kt = KT;
  const int32_t fbl = FACE_BOTTOM_LAYER(i);
  const double azmax = MAXIMUM_VERTICAL_EDDY_VISCOSITY(JW);
  // Shear of every interface before any viscosity.
  for (int32_t k = kt; k <= fbl - 1; ++k) {
    const double shear =
        (U(k + 1, i) - U(k, i)) / (0.5 * (LAYER_CENTRE_DISTANCE(k, i) + LAYER_CENTRE_DISTANCE(k, i + 1)));
    VERTICAL_SHEAR_SQUARED(k, i) = shear * shear;
  }
  MixingColumn column;
  column.closure = closure;
  for (int32_t k = kt; k <= fbl - 1; ++k) {
    const double az0 = MIXING_LENGTH_CLOSURES(k, i, column);
    // density gradient, positive when the water below is denser
    const double g = (RHO(k + 1, i) - RHO(k, i) + RHO(k + 1, i + 1) - RHO(k, i + 1)) /
                     (LAYER_CENTRE_DISTANCE(k, i) + LAYER_CENTRE_DISTANCE(k, i + 1));
    double ri = GRAVITY * g / (1000.0 * VERTICAL_SHEAR_SQUARED(k, i) + 1e-20);
    // The lower bound is a multiple of the log of az0 / azmax, at most 0
    // where az0 does not exceed a positive maximum: a number Ri >= 0 then
    // stands as it is, and the log need not be taken.
    if (!(ri >= 0.0 && azmax > 0.0 && az0 <= azmax)) ri = std::max(ri, 0.666666667 * std::log(az0 / azmax));
    ri = std::min(ri, 10.0);
    const double f = std::exp(-1.5 * ri);
    VERTICAL_EDDY_VISCOSITY(k, i) = std::max(1.4e-6, az0 * f + 1.4e-6 * (1.0 - f));
    VERTICAL_EDDY_DIFFUSIVITY(k, i) = std::max(1.4e-7, 0.14 * (az0 * f + 1.4e-7 * (1.0 - f)));
  }
}

}  // namespace tv
