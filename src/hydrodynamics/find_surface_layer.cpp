// The layer of segment i that holds its water surface ELWS (m): the layer
// whose top face lies above the surface and whose bottom face lies at or
// below it.
#include <algorithm>

#include "common/model_arrays.h"
#include "hydrodynamics/water_surface_solve.h"

namespace tv {

void FIND_SURFACE_LAYER(int i) {
  // A surface at or below the segment's bottom face has no layer below the
  // bottom layer to go to: the search ends at the bottom face.
  const int last_face = KBOT(i) + 1;
  int k = 2;
  while (k < last_face && LAYER_TOP_ELEVATION(k, i) > ELWS(i)) k = k + 1;
  KTI(i) = std::max(k - 1, 2);
}

}  // namespace tv
