// The water level (m) at a pump's intake that switches it on and off.
#pragma once

#include <cstdint>

namespace tv {

// The water surface of pump p's upstream segment: at the segment's centre for
// a lateral pump, at its downstream face for a pump at a branch end.
double PUMP_INTAKE_LEVEL(int32_t p);

}  // namespace tv
