// Values that the initialisation derives once per run and that the time loop
// reads: the heat-capacity products of water and ice, the unit text printed
// after temperatures, the square of the thickest layer and the extremes of
// the active-cell count.
#pragma once

#include <cstdint>

#include "common/fixed_text.h"

namespace tv {

// Water density times specific heat, ice density times specific heat, ice
// density times the latent heat of fusion (J/(m^3 degC), J/(m^3 degC), J/m^3).
inline double WATER_RHO_CP = 0.0;
inline double ICE_RHO_CP = 0.0;
inline double ICE_RHO_LATENT_HEAT = 0.0;

// The degree sign of code page 437 (byte 0xF8) followed by "C", the unit
// that the text outputs write after temperatures (under either name).
inline Text<2> DEGREE_CELSIUS_TEXT;
inline Text<2>& TEMPERATURE_UNIT_TEXT = DEGREE_CELSIUS_TEXT;

// Square of the thickest layer of all waterbodies, m^2.
inline double MAX_LAYER_THICKNESS_SQUARED = 0.0;

// Largest and smallest number of active cells so far in the run.
inline int32_t MAX_ACTIVE_CELLS = 0;
inline int32_t MIN_ACTIVE_CELLS = 0;

}  // namespace tv
