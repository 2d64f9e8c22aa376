// The temperature part of an accepted step.
#pragma once


namespace tv {

void TEMPERATURE_STEP();

}  // namespace tv
