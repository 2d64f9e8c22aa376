// Water-surface deviation Z of one segment (m, positive downwards from the top
// face of the surface layer) that holds, under the sloped lower half of the
// surface layer, the area that the water-surface solve moved at constant
// width; then the layer KTI that holds the new surface.
#include <cmath>

#include "common/model_arrays.h"
#include "common/run_state.h"
#include "numerics/surface_geometry.h"

namespace tv {

void SURFACE_DEPTH_FROM_VOLUME() {
  const int i = I;
  const int kt = KT;
  const double el = LAYER_TOP_ELEVATION(kt, i);
  const double w = CELL_WIDTH(kt, i);

  // The area between the old and the new surface at the constant width.
  const double a0 = ((el - SZ(i)) - (el - Z(i))) * w;
  // Width gradient of the lower half of the surface layer.
  const double sl = (BATHYMETRY_WIDTH(kt, i) - LAYER_BOTTOM_WIDTH(kt, i)) / (0.5 * LAYER_HEIGHT(kt, JW));

  // The root of w (Z - SZ) - sl/2 (Z - SZ)^2 = a0 that tends to the
  // constant-width answer as sl tends to 0; walls without slope, or an area
  // larger than the narrowing half can hold, keep the constant width.
  bool constant_width = sl == 0.0;
  if (!constant_width) {
    const double qa = -1.0;
    const double qb = SZ(i) * 2.0 + w / (0.5 * sl);
    const double qc = (0.0 - a0 / (0.5 * sl)) - SZ(i) * SZ(i) - w * 2.0 * SZ(i) / sl;
    const double disc = qb * qb - 4.0 * qa * qc;
    if (disc < 0.0) {
      constant_width = true;
    } else if (sl > 0.0) {
      Z(i) = (0.0 - qb + std::sqrt(disc)) / (qa + qa);
    } else {
      Z(i) = (0.0 - qb - std::sqrt(disc)) / (qa + qa);
    }
  }
  if (constant_width && w != 0.0) Z(i) = SZ(i) + a0 / w;

  // The layer that holds the surface.
  KTI(i) = 2;
  for (int k = 2; k <= KBOT(i); ++k) {
    if (el - Z(i) >= LAYER_TOP_ELEVATION(k, i)) {
      KTI(i) = k - 1;
      break;
    }
  }
}

}  // namespace tv
