// Tributary inflows: each tributary entry of the step (m^3/s) enters the
// layers of its segment, by one of three placements. By density, it settles
// in the first layer at least as dense as itself (kg/m^3) and spreads from
// there, each layer taking at most half its volume (m^3) of the step's inflow
// volume, upward to the surface layer first and then downward. Between two
// elevations (m), or over the whole column, it is shared among the layers in
// proportion to their cell areas (m^2). The inflows then add cross-channel
// momentum to the cells they enter.
#include <algorithm>
#include <cmath>

#include "common/model_arrays.h"
#include "common/named_views.h"
#include "common/run_state.h"
#include "common/state_layout.h"
#include "numerics/water_density.h"
#include "structures/branch_sources.h"
#include "structures/sources_sinks.h"

namespace tv {

namespace {

// Density placement of entry j into segment I: the settling layer, then the
// spreading of the step's volume about it.
void place_by_density(int32_t j) {
  const int32_t kb = KBOT(I);
  // Density of the inflow; a negative concentration counts as none.
  double ss = 0.0;
  for (int32_t n = SUSPENDED_SOLIDS_FIRST_INDEX; n <= SUSPENDED_SOLIDS_LAST_INDEX; ++n) ss = ss + CTR(n, j);
  const double rho = WATER_DENSITY(TTR(j), std::max(CTR(DISSOLVED_SOLIDS_INDEX, j), 0.0), std::max(ss, 0.0));

  // The first layer at least as dense as the inflow, or the bottom layer.
  int32_t k0 = KT;
  while (rho > RHO(k0, I) && k0 < kb) ++k0;
  TRIBUTARY_TOP_LAYER(j) = k0;
  TRIBUTARY_BOTTOM_LAYER(j) = k0;

  const double v = QTR(j) * DLT;
  if (!(v > 0.0)) {
    TRIBUTARY_LAYER_FRACTION(k0, j) = 1.0;
    return;
  }
  // Each layer takes at most half its volume; what it cannot take goes on.
  // True when layer k took the rest.
  double r = 1.0;
  double left = v;
  auto take = [&](int32_t k) {
    const double half = 0.5 * CELL_VOLUME(k, I);
    if (left > half) {
      const double share = half / v;
      TRIBUTARY_LAYER_FRACTION(k, j) = share;
      r -= share;
      left -= half;
      return false;
    }
    TRIBUTARY_LAYER_FRACTION(k, j) = r;
    return true;
  };
  for (int32_t k = k0; k >= KT; --k) {
    TRIBUTARY_TOP_LAYER(j) = k;
    if (take(k)) return;
  }
  for (int32_t k = k0 + 1; k <= kb; ++k) {
    TRIBUTARY_BOTTOM_LAYER(j) = k;
    if (take(k)) return;
  }
  // More than the whole column can take: the rest into the surface layer.
  TRIBUTARY_LAYER_FRACTION(KT, j) += r;
}

// Elevation and whole-column placement: the range clamped to the column and
// shared by cell area.
void share_by_area(int32_t j, int32_t top, int32_t bottom) {
  const int32_t kb = KBOT(I);
  if (top < KT) top = KT;
  if (bottom > kb) bottom = kb;
  if (bottom < top) bottom = top;
  TRIBUTARY_TOP_LAYER(j) = top;
  TRIBUTARY_BOTTOM_LAYER(j) = bottom;
  double a = 0.0;
  for (int32_t k = top; k <= bottom; ++k) a += CELL_AREA(k, I);
  for (int32_t k = top; k <= bottom; ++k) TRIBUTARY_LAYER_FRACTION(k, j) = CELL_AREA(k, I) / a;
}

// The layers between the entry's two elevations. The top search ends at the
// bottom layer and the bottom search at the surface layer, so that a range
// below the column enters its bottom layer and one above it the surface layer.
void place_between_elevations(int32_t j) {
  const int32_t kb = KBOT(I);
  int32_t top = 2;
  while (top < kb && LAYER_TOP_ELEVATION(top, I) > TRIBUTARY_TOP_ELEVATION(j)) ++top;
  int32_t bottom = NLAYERS - 1;
  while (bottom > KT && TRIBUTARY_BOTTOM_ELEVATION(j) > LAYER_TOP_ELEVATION(bottom, I)) --bottom;
  share_by_area(j, top, bottom);
}

}  // namespace

void TRIBUTARY_INFLOWS() {
  for (int32_t j = 1; j <= NTRIBUTARIES_IN_STEP; ++j) {
    if (TRIBUTARY_BRANCH(j) != BRANCH_INDEX) continue;
    // A segment no longer active passes its inflow to the first active one.
    I = ITR(j) < CURRENT_UPSTREAM_SEGMENT ? CURRENT_UPSTREAM_SEGMENT : ITR(j);
    for (K = KT; K <= KBOT(I); ++K) TRIBUTARY_LAYER_FRACTION(K, j) = 0.0;
    if (TRIBUTARY_DENSITY_PLACEMENT(j))
      place_by_density(j);
    else if (TRIBUTARY_SPECIFY_PLACEMENT(j))
      place_between_elevations(j);
    else
      share_by_area(j, KT, KBOT(I));
    for (K = TRIBUTARY_TOP_LAYER(j); K <= TRIBUTARY_BOTTOM_LAYER(j); ++K)
      CELL_SOURCE_FLOW(K, I) += QTR(j) * TRIBUTARY_LAYER_FRACTION(K, j);
  }
}

void TRIBUTARY_MOMENTUM() {
  for (JW = 1; JW <= NWATERBODIES; ++JW) {
    const int32_t kt = WATERBODY_SURFACE_LAYER(JW);
    for (int32_t jb = FIRST_BRANCH(JW); jb <= LAST_BRANCH(JW); ++jb)
      for (int32_t j = 1; j <= NTRIBUTARIES_IN_STEP; ++j) {
        if (TRIBUTARY_BRANCH(j) != jb) continue;
        I = std::max(CUS(jb), ITR(j));
        for (K = kt; K <= FACE_BOTTOM_LAYER(I); ++K)
          JUNCTION_MOMENTUM_ACROSS(K, I) += std::fabs(QTR(j)) * TRIBUTARY_LAYER_FRACTION(K, j);
      }
  }
}

}  // namespace tv
