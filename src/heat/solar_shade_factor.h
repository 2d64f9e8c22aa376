// Fraction of the short wave that reaches the water surface of a segment past
// the horizon of the surrounding topography and the trees of its banks.
#pragma once

namespace tv {

// SHADE(I) of segment I of waterbody JW, with KT its surface layer, from the
// solar position of the waterbody (computed here at JDAY when its short wave
// comes from its file). For segments with SHADE_CALC(I) set.
void SOLAR_SHADE_FACTOR();

}  // namespace tv
