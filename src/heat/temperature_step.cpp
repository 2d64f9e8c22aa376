// The temperature part of an accepted step. First the heat sources of every
// cell of every waterbody (deg C m^3/s): the sky's radiation and the surface
// exchange, the short wave below the surface, the bed, the ice and the heat of
// every inflow and outflow, each also booked in the branch energy budgets
// (deg C m^3). Then the transport of the start-of-step temperature T2 into
// the new temperature T1 (deg C), branch by branch. The sources are complete
// for all waterbodies before any branch is transported, because a junction
// writes heat into the cells of another branch and another waterbody.
#include "heat/temperature_step.h"

#include "common/model_arrays.h"
#include "common/run_state.h"
#include "heat/branch_ice_cover.h"
#include "heat/flow_heat_terms.h"
#include "heat/sediment_heat_exchange.h"
#include "heat/segment_surface_exchange.h"
#include "heat/short_wave_penetration.h"
#include "heat/temperature_transport.h"
#include "heat/waterbody_radiation.h"

namespace tv {

void TEMPERATURE_STEP() {
  // The heat-source pass.
  for (JW = 1; JW <= NWATERBODIES; ++JW) {
    KT = WATERBODY_SURFACE_LAYER(JW);
    const bool exchange = !HEAT_EXCHANGE_OFF(JW);
    if (exchange) WATERBODY_RADIATION();
    for (BRANCH_INDEX = FIRST_BRANCH(JW); BRANCH_INDEX <= LAST_BRANCH(JW); ++BRANCH_INDEX) {
      CURRENT_UPSTREAM_SEGMENT = CUS(BRANCH_INDEX);
      CURRENT_DOWNSTREAM_SEGMENT = BRANCH_DOWN_SEGMENT(BRANCH_INDEX);
      if (exchange) {
        for (I = CURRENT_UPSTREAM_SEGMENT; I <= CURRENT_DOWNSTREAM_SEGMENT; ++I) {
          // The shade is renewed under ice too; the surface exchange and the
          // short wave below the surface only where the water is open.
          SEGMENT_SURFACE_EXCHANGE();
          if (!ICE_COVERED(I)) SHORT_WAVE_PENETRATION();
          SEDIMENT_HEAT_EXCHANGE();
        }
        if (ICE_COMPUTATION_ON(JW)) BRANCH_ICE_COVER();
      }
      FLOW_HEAT_TERMS();
    }
  }

  // The transport pass.
  for (JW = 1; JW <= NWATERBODIES; ++JW) {
    KT = WATERBODY_SURFACE_LAYER(JW);
    for (BRANCH_INDEX = FIRST_BRANCH(JW); BRANCH_INDEX <= LAST_BRANCH(JW); ++BRANCH_INDEX) {
      CURRENT_UPSTREAM_SEGMENT = CUS(BRANCH_INDEX);
      CURRENT_DOWNSTREAM_SEGMENT = BRANCH_DOWN_SEGMENT(BRANCH_INDEX);
      TEMPERATURE_TRANSPORT();
    }
  }
}

}  // namespace tv
