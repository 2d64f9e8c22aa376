// Pipes: the flow (m^3/s) through each culvert from the water levels at its
// ends, moved from the giving segment to the receiving one, with the pipe
// solver's state saved for a repeated attempt.
#include "structures/structure_stages.h"

namespace tv {

// Stand-in until the pipes are built: no flow moved.
void PIPE_STAGE() {}

}  // namespace tv
