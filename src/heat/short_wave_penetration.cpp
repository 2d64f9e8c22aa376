// Short-wave penetration into the water column of segment I, as heat in
// deg C m^3/s (W/m^2 over WATER_RHO_CP, times the area the beam crosses).
// The beam that leaves the surface layer decays as exp(-EXT dz) through each
// layer below (EXT in 1/m, dz in m) and narrows with the widths: the part
// that meets the sloping bottom of a cell, or the bottom of the column,
// returns the fraction BOTTOM_SW_HEAT_FRACTION as heat to that cell and the
// rest is lost from the water.
#include "heat/short_wave_penetration.h"

#include <cmath>

#include "common/initial_state.h"
#include "common/model_arrays.h"
#include "common/run_state.h"

namespace tv {

void SHORT_WAVE_PENETRATION() {
  const double dx = SEGMENT_LENGTH(I);
  const double beta = SURFACE_ABSORBED_FRACTION(JW);
  const double f = BOTTOM_SW_HEAT_FRACTION(JW);
  const int32_t kb = KBOT(I);

  // The short wave that leaves the surface layer through its lower face
  // comes out of the surface cell again.
  SW_PENETRATING = (1.0 - beta) * (SRON(JW) * SHADE(I) / WATER_RHO_CP) * CELL_WIDTH(KT, I) * dx *
                   std::exp(-EXT(KT, I) * LAYER_BOTTOM_DEPTH(KT, I));
  HEAT_SOURCE(KT, I) -= SW_PENETRATING;
  BRANCH_ENERGY_SURFACE(BRANCH_INDEX) -= SW_PENETRATING * DLT;

  // What meets the bottom strip of the surface cell (all of it in a one-layer
  // column) returns its share as heat there.
  if (KT == kb)
    SW_BOTTOM_RETURN = SW_PENETRATING * f;
  else
    SW_BOTTOM_RETURN = SW_PENETRATING * (1.0 - CELL_WIDTH(KT + 1, I) / CELL_WIDTH(KT, I)) * f;
  HEAT_SOURCE(KT, I) += SW_BOTTOM_RETURN;
  BRANCH_ENERGY_SURFACE(BRANCH_INDEX) += SW_BOTTOM_RETURN * DLT;
  SW_ENTERING = SW_PENETRATING * BATHYMETRY_WIDTH(KT + 1, I) / CELL_WIDTH(KT, I);

  // Down the column: absorbed by the extinction of each layer, returned in
  // part where the bottom rises into the beam, narrowed to the next width.
  for (K = KT + 1; K <= kb; ++K) {
    SW_PENETRATING = SW_ENTERING * std::exp(-EXT(K, I) * H1(K, I));
    SW_ABSORBED = SW_ENTERING - SW_PENETRATING;
    if (K == kb)
      SW_BOTTOM_RETURN = SW_PENETRATING * f;
    else
      SW_BOTTOM_RETURN = SW_PENETRATING * (1.0 - CELL_WIDTH(K + 1, I) / CELL_WIDTH(K, I)) * f;
    HEAT_SOURCE(K, I) = (HEAT_SOURCE(K, I) + SW_ABSORBED) + SW_BOTTOM_RETURN;
    BRANCH_ENERGY_SURFACE(BRANCH_INDEX) += (SW_ABSORBED + SW_BOTTOM_RETURN) * DLT;
    SW_ENTERING = SW_PENETRATING * BATHYMETRY_WIDTH(K + 1, I) / BATHYMETRY_WIDTH(K, I);
  }
}

}  // namespace tv
