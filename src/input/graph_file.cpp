// graph.npt: the names, units and output formats of the state variables and
// derived values, and the input flags derived from them.
#include "input/cards.h"

namespace tv {

void READ_GRAPH_FILE() {}

}  // namespace tv
