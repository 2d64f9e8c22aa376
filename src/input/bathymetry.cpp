// The bathymetry file of every waterbody: segment lengths, water levels,
// orientations, friction, layer heights and the width of every cell.
#include "input/cards.h"

namespace tv {

void READ_BATHYMETRY_FILES() {}

}  // namespace tv
