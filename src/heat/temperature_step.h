// The temperature part of an accepted step: heat sources and sinks of every
// cell (deg C m^3/s) and the new temperature T1 (deg C).
#pragma once


namespace tv {

void TEMPERATURE_STEP();

}  // namespace tv
