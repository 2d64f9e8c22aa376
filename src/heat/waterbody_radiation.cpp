// Radiation over waterbody JW in a step: the short wave at the water surface
// SRON (W/m^2), from the clear-sky formula unless the meteorology file gives
// it, and the incoming long wave of the atmosphere LONGWAVE_ATM (W/m^2) from
// the air temperature (deg C) and the cloud cover (0-10): a clear-sky
// emission, 0.97 of it absorbed, raised by the clouds. The long wave is needed
// by the term-by-term surface balance and by the ice-surface balance of the
// detailed ice method, whichever surface method the waterbody uses.
#include "heat/waterbody_radiation.h"

#include <cmath>

#include "common/model_arrays.h"
#include "common/run_state.h"
#include "heat/clear_sky_short_wave.h"
#include "heat/surface_heat_exchange.h"

namespace tv {

void WATERBODY_RADIATION() {
  if (!SW_FROM_FILE(JW)) CLEAR_SKY_SHORT_WAVE(JDAY);

  if (TERM(JW) || DETAILED_ICE(JW)) {
    const double ta = TAIR(JW);
    const double n = CLOUD(JW);
    double clear_sky;
    if (ta >= 5.0)
      clear_sky = 5.31e-13 * sixth_power(ta + 273.15);
    else
      clear_sky = 5.62e-8 * fourth_power(ta + 273.15) * (1.0 - 0.261 * std::exp(-7.77e-4 * (ta * ta)));
    LONGWAVE_ATM(JW) = clear_sky * (1.0 + 0.0017 * (n * n)) * 0.97;
  }
}

}  // namespace tv
