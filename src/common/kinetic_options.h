// Run-wide values of the constituent and oxygen cards: whether constituents
// are computed at all, whether the algal limiting-factor tables are printed,
// the number of time steps between updates of the kinetic rates and the
// oxygen half-saturation (g/m^3) of the oxic factor DO / (DO + DO_LIMIT)
// that scales nitrification and, as its complement, denitrification.
#pragma once

#include <cstdint>

#include "common/fixed_text.h"

namespace tv {

inline Text<8> CONSTITUENTS_WORD;            // "      ON": constituents are computed
inline Text<8> LIMITING_FACTOR_OUTPUT_WORD;  // "      ON": limiting-factor tables printed
inline int32_t KINETICS_INTERVAL = 0;         // steps between kinetic-rate updates
inline double DO_LIMIT = 0.0;                 // g/m^3

}  // namespace tv
