// Bottom layers of sloped branches (layer numbers, m for the depths): a
// segment whose bottom lies above a new, deeper surface layer has its bottom
// moved down to it with a token width of 1e-6 m, and moves back up one layer
// per added surface layer until its bathymetric bottom is reached.
#include "grid/sloped_bottoms.h"

namespace tv {

// Stand-ins until the segment changes are built: no bottom moves.
void RAISE_SLOPED_BOTTOMS() {}
void LOWER_SLOPED_BOTTOMS() {}
void SLOPED_BOTTOM_GEOMETRY() {}
void CLOSE_FACES_BELOW_FACE_BOTTOM() {}
void MOVED_BOTTOM_FLOW_CORRECTION() {}

}  // namespace tv
