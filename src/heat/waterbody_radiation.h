// The radiation of the sky over one waterbody in a step: the short wave at
// the water surface and the atmosphere's long wave.
#pragma once

namespace tv {

// SRON(JW) from the clear sky at JDAY unless the meteorology file gives it,
// and LONGWAVE_ATM(JW) for the term-by-term balance and the detailed ice
// balance.
//
// How the temperature step calls it: once per waterbody and step, in the
// heat-source pass, with JW set (and KT = WATERBODY_SURFACE_LAYER(JW)), only
// when HEAT_EXCHANGE_OFF(JW) is false, before the waterbody's branch loop, so
// that every SEGMENT_SURFACE_EXCHANGE, short-wave and ice stage of the
// waterbody reads this step's values. Reads JW, JDAY, TAIR(JW), CLOUD(JW).
void WATERBODY_RADIATION();

}  // namespace tv
