// Surface wind shear and waves. The measured wind is carried to 10 m by the
// logarithmic profile over the roughness height, optionally raised for a
// short fetch, and gives a drag coefficient by speed band. The stress it
// exerts, CD W^2 rho_air / 1000 (m^2/s^2, per unit water density), drives the
// surface layer along the segment; its component across the segment feeds
// the mixing. Below the surface the wind's share decays as exp(-2 k d) with
// the deep-water wave number k = 4 pi^2 / (g T^2) of the wave period T that
// wind and fetch produce, d the depth of a layer's bottom (m).
#include "hydrodynamics/wind_shear.h"

#include <algorithm>
#include <cmath>

#include "common/constants.h"
#include "common/model_arrays.h"
#include "common/parallel_loop.h"
#include "common/run_state.h"

namespace tv {

double SURFACE_DRAG_COEFFICIENT(double w) {
  if (w >= 15.0) return 0.0026;
  if (w >= 4.0) return 0.0005 * std::sqrt(w);
  if (w >= 0.5) return 0.0044 * std::pow(w, -1.15);
  return 0.01;
}

void SURFACE_WIND_DRAG() {
  const int32_t first = CURRENT_UPSTREAM_SEGMENT - 1, last = CURRENT_DOWNSTREAM_SEGMENT + 1;
  // each segment its own: the segments run side by side
  FOR_EACH_SEGMENT_IN_PHASE(first, last, static_cast<long>(last - first + 1), SEGMENT_WIND_DRAG);
}

void SEGMENT_WIND_DRAG(int32_t i) {
  const int32_t w = JW;
  const int32_t b = BRANCH_INDEX;
  const double z0 = WIND_ROUGHNESS_HEIGHT(w);
  const double zm = WIND_HEIGHT(w);
  // speed at the 10 m reference height
  WIND_SPEED_10M(i) = WIND_SPEED(w) * WIND_SHELTER(i) * std::log(10.0 / z0) / std::log(zm / z0);
  // fetch: upwind distance along the branch, at least the segment's length
  WIND_FETCH(i) = DISTANCE_FROM_BRANCH_START(i, b);
  if (std::cos(PHI(w) - SEGMENT_ORIENTATION(i)) < 0.0) WIND_FETCH(i) = DISTANCE_FROM_BRANCH_END(i, b);
  if (WIND_FETCH(i) <= 0.0) WIND_FETCH(i) = SEGMENT_LENGTH(i);
  // a short fetch raises the overwater wind
  if (WIND_FETCH_ON(w)) {
    const double x = 0.8 * std::log(0.5 * WIND_FETCH(i)) - 1.0718;
    WIND_SPEED_10M(i) = WIND_SPEED_10M(i) * (5.0 * x + 4.6052) / (3.0 * x + 9.2103);
  }
  WIND_DRAG_COEFFICIENT(i) = SURFACE_DRAG_COEFFICIENT(WIND_SPEED_10M(i));
}

void SURFACE_WIND_SHEAR(int32_t i) {
  const int32_t w = JW;
  const double speed = WIND_SPEED_10M(i);
  const double theta = PHI(w) - SEGMENT_ORIENTATION(i);
  const double cd = WIND_DRAG_COEFFICIENT(i);
  // stresses along the segment (signed) and across it
  WIND_SHEAR_ALONG_SEGMENT(i) = cd * speed * speed * AIR_DENSITY / 1000.0 * std::cos(theta) * ICE_FREE_FACTOR(i);
  WIND_STRESS(i) = cd * speed * speed * AIR_DENSITY / 1000.0 * std::fabs(std::sin(theta)) * ICE_FREE_FACTOR(i);
  // wave period and the decay rate of the stress with depth
  double period = 0.0;
  if (speed != 0.0) period = 0.0695 * std::pow(WIND_FETCH(i), 0.233) * std::pow(speed, 0.534);
  const double a = 0.0 - (8.0 * PI * PI) / (GRAVITY * period * period + 1e-20);
  for (int32_t k = KT; k <= FACE_BOTTOM_LAYER(i); ++k)
    WIND_STRESS_DECAY(k, i) = std::exp(std::max(a * LAYER_BOTTOM_DEPTH(k, i), -30.0));
}

}  // namespace tv
