// The temperature part of an accepted step: heat sources and sinks, ice and
// the transport of temperature.
#include "heat/temperature_step.h"

namespace tv {

void TEMPERATURE_STEP() {}

}  // namespace tv
