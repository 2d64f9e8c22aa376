// Run-wide values of the constituent and oxygen cards: whether constituents
// are computed at all, whether the algal limiting-factor tables are printed,
// the number of time steps between updates of the kinetic rates and the
// dissolved-oxygen concentration (g/m^3) below which the oxygen-dependent
// decay terms switch off.
#pragma once

#include <cstdint>

#include "common/fixed_text.h"

namespace tv {

inline Text<8> CONSTITUENTS_WORD;            // "      ON": constituents are computed
inline Text<8> LIMITING_FACTOR_OUTPUT_WORD;  // "      ON": limiting-factor tables printed
inline int32_t KINETICS_INTERVAL = 0;         // steps between kinetic-rate updates
inline double DO_LIMIT = 0.0;                 // g/m^3

}  // namespace tv
