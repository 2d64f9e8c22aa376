// Layers that the upstream inflow of a branch enters (fractions of QIN,
// m^3/s). By density: the inflow finds the layer of its neutral buoyancy and
// fills at most half of each cell's volume from there upwards to the surface
// layer, then downwards from below that level; what is left beyond the
// bottom goes to the surface layer. Otherwise the inflow is spread over the
// column in proportion to the new cell areas.
#include <algorithm>

#include "common/model_arrays.h"
#include "common/named_views.h"
#include "common/run_state.h"
#include "common/state_layout.h"
#include "hydrodynamics/new_velocities.h"
#include "numerics/water_density.h"

namespace tv {

void PLACE_BRANCH_INFLOW() {
  const int b = BRANCH_INDEX;
  const int us = CURRENT_UPSTREAM_SEGMENT;
  const int kt = KT;
  for (int k = 1; k <= NLAYERS; ++k) BRANCH_INFLOW_LAYER_FRACTION(k, b) = 0.0;

  if (!INFLOW_DENSITY_PLACEMENT(JW)) {
    KQIN(b) = kt;
    INFLOW_BOTTOM_LAYER(b) = KBOT(us);
    double area = 0.0;
    for (int k = kt; k <= KBOT(us); ++k) area = area + CELL_AREA_NEW(k, us);
    for (int k = kt; k <= KBOT(us); ++k) BRANCH_INFLOW_LAYER_FRACTION(k, b) = CELL_AREA_NEW(k, us) / area;
    return;
  }

  // density of the inflow, and the layer of its neutral buoyancy
  double ss = 0.0;
  for (int n = SUSPENDED_SOLIDS_FIRST_INDEX; n <= SUSPENDED_SOLIDS_LAST_INDEX; ++n) ss = ss + CIN(n, b);
  const double rho_in = WATER_DENSITY(TIN(b), std::max(CIN(1, b), 0.0), std::max(ss, 0.0));
  int k0 = kt;
  while (rho_in > RHO(k0, us) && k0 < KBOT(us)) k0 = k0 + 1;
  KQIN(b) = k0;
  INFLOW_BOTTOM_LAYER(b) = k0;

  // The step's inflow volume. None to place (no inflow, or water leaving)
  // lies whole in the layer of its density, as in a cell that could hold
  // more; this keeps the half-cell test from dividing by a zero volume.
  const double v0 = QIN(b) * DLT;
  if (!(v0 > 0.0)) {
    BRANCH_INFLOW_LAYER_FRACTION(k0, b) = 1.0;
    return;
  }
  double v = v0;    // volume still to place
  double f = 1.0;   // fraction still to place
  int direction = -1;
  int k = k0;
  while (f > 0.0) {
    if (k > KBOT(us)) {
      // below the bottom: the rest goes to the surface layer
      BRANCH_INFLOW_LAYER_FRACTION(kt, b) = BRANCH_INFLOW_LAYER_FRACTION(kt, b) + f;
      f = 0.0;
      break;
    }
    const double vk = CELL_VOLUME(k, us);
    if (v > 0.5 * vk) {
      // the layer takes half its volume
      BRANCH_INFLOW_LAYER_FRACTION(k, b) = 0.5 * vk / v0;
      f = f - BRANCH_INFLOW_LAYER_FRACTION(k, b);
      v = v - BRANCH_INFLOW_LAYER_FRACTION(k, b) * v0;
      if (k == kt) {
        // the surface layer has had its share: go down from the level of neutral buoyancy
        k = INFLOW_BOTTOM_LAYER(b);
        direction = 1;
      }
    } else {
      // the layer takes the rest
      BRANCH_INFLOW_LAYER_FRACTION(k, b) = f;
      f = 0.0;
    }
    if (direction < 0) KQIN(b) = k;
    if (direction > 0) INFLOW_BOTTOM_LAYER(b) = std::min(k, KBOT(us));
    k = k + direction;
  }
}

}  // namespace tv
