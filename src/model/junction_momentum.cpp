// Junction momentum: the water that a joining branch exchanges with a segment
// carries momentum along the segment and a flow across it.
#include "model/junction_momentum.h"

namespace tv {

// Stand-in until junction momentum is built: joining branches add nothing.
void JUNCTION_MOMENTUM() {}

}  // namespace tv
