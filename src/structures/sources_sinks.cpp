// The sources and sinks of an attempt: every inflow and outflow placed into layers.
#include "structures/sources_sinks.h"

namespace tv {

void ASSEMBLE_SOURCES_SINKS() {}

}  // namespace tv
