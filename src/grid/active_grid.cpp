// Surface layers and branch upstream segments added or removed as the water
// level moves.
#include "grid/active_grid.h"

namespace tv {

void ADJUST_ACTIVE_GRID() {}

}  // namespace tv
