// Decay rate of the organic sediment of each cell (1/s) following the quality
// of what settles into it.
#include "kinetics/variable_sediment_decay_rate.h"

namespace tv {

// Stand-in until the operation is built: it writes nothing.
void VARIABLE_SEDIMENT_DECAY_RATE() {}

}  // namespace tv
