// Surface heat exchange of segment I in a step. The heat enters the surface
// cell as HEAT_SOURCE in deg C m^3/s: by the term-by-term balance the net flux
// (W/m^2) of the short wave SRON x SHADE, the sky's long wave, the back
// radiation, evaporation and conduction at the start-of-step surface
// temperature, over WATER_RHO_CP and times the surface area; by the
// equilibrium method the excess of the equilibrium temperature ET over the
// surface temperature (deg C) times CSHE (m/s) and the surface area. The whole
// short wave enters here; its share below the surface layer is moved down by
// the short-wave penetration. Under ice only the shading is renewed, and
// where the simple ice method grows and melts the ice, the equilibrium
// temperature and exchange coefficient of this step's weather, which that
// method reads under either heat method and which no heat term books here.
#include "heat/segment_surface_exchange.h"

#include "common/initial_state.h"
#include "common/model_arrays.h"
#include "common/named_views.h"
#include "common/run_state.h"
#include "heat/solar_shade_factor.h"
#include "heat/surface_heat_exchange.h"

namespace tv {

void SEGMENT_SURFACE_EXCHANGE() {
  // The ice stage reads the shade of a covered segment too.
  if (SHADE_CALC(I)) SOLAR_SHADE_FACTOR();
  const bool simple_ice = ICE_COMPUTATION_ON(JW) && !DETAILED_ICE(JW);
  if (ICE_COVERED(I)) {
    if (simple_ice) EQUILIBRIUM_TEMPERATURE();
    return;
  }

  double q;
  if (TERM(JW)) {
    SURFACE_FLUX_TERMS(T2(KT, I));
    SW_SURFACE(I) = SRON(JW) * SHADE(I);
    NET_SURFACE_FLUX(I) = SW_SURFACE(I) + LONGWAVE_ATM(JW) - BACK_RADIATION(I) - EVAP_HEAT_FLUX(I) - COND_HEAT_FLUX(I);
    q = NET_SURFACE_FLUX(I) / WATER_RHO_CP * CELL_WIDTH(KT, I) * SEGMENT_LENGTH(I);
    if (simple_ice) EQUILIBRIUM_TEMPERATURE();
  } else {
    EQUILIBRIUM_TEMPERATURE();
    q = (ET(I) - T2(KT, I)) * CSHE(I) * CELL_WIDTH(KT, I) * SEGMENT_LENGTH(I);
  }
  HEAT_SOURCE(KT, I) += q;
  BRANCH_ENERGY_SURFACE(BRANCH_INDEX) += q * DLT;
}

}  // namespace tv
