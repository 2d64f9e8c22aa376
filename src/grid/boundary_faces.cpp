// Fluxes at the edges of the active grid (transport fluxes in concentration
// times m^3/s, pressure in N/m^2, eddy viscosity in m^2/s). Water and heat
// cross no face above the surface layer, upstream of the first active
// segment, past the last segment or through the bed; a face that was interior
// before CUS, KT or a bottom moved would otherwise keep the value of the step
// just solved.
#include "grid/boundary_faces.h"

#include <cstdint>

#include "common/model_arrays.h"
#include "common/named_views.h"
#include "common/run_state.h"

namespace tv {

void CLEAR_BOUNDARY_FACES() {
  for (int32_t jb = FIRST_BRANCH(JW); jb <= LAST_BRANCH(JW); ++jb) {
    const int32_t cus = CUS(jb), last = BRANCH_DOWN_SEGMENT(jb);
    for (int32_t k = 1; k <= NLAYERS; ++k) {
      HORIZONTAL_FACE_FLUX(k, cus - 1) = 0.0;
      HORIZONTAL_FACE_FLUX(k, last) = 0.0;
    }
    for (int32_t i = cus - 1; i <= last + 1; ++i) {
      VERTICAL_FACE_FLUX(KT - 1, i) = 0.0;
      LAYER_PRESSURE(KT - 1, i) = 0.0;
      VERTICAL_EDDY_VISCOSITY(KT - 1, i) = 0.0;
    }
    for (int32_t i = cus; i <= last; ++i) VERTICAL_FACE_FLUX(KBOT(i), i) = 0.0;
  }
}

}  // namespace tv
