// The water levels (m) on the two sides of a spillway or gate, and the
// surface velocity (m/s) upstream of it, as the flow laws read them. A
// segment cut off upstream of its branch's current upstream segment has no
// water of its own: the level and velocity come from that current upstream
// segment, where the structure's water is drawn or placed.
#pragma once

#include <algorithm>
#include <cstdint>

#include "common/model_arrays.h"
#include "common/named_views.h"
#include "common/constants.h"

namespace tv {

// The level upstream: at the segment's downstream face for a structure at a
// branch end, at its centre for a lateral one.
inline double structure_upstream_level(int32_t us, int32_t ub, bool lateral) {
  const int32_t u = std::max(us, CUS(ub));
  if (!lateral) return ELWS(u) - SLOPE_SINE(ub) * SEGMENT_LENGTH(u) * 0.5;
  return ELWS(u);
}

// The level downstream, `none` without a downstream segment: at the upstream
// face of a segment that starts its branch, else at its centre.
inline double structure_downstream_level(int32_t ds, int32_t db, double none) {
  if (ds == 0) return none;
  const int32_t d = std::max(ds, CUS(db));
  if (ds == BRANCH_UP_SEGMENT(db)) return ELWS(d) + SLOPE_SINE(db) * SEGMENT_LENGTH(d) * 0.5;
  return ELWS(d);
}

// The velocity of the upstream segment's surface layer.
inline double structure_upstream_velocity(int32_t us, int32_t ub, int32_t uw) {
  return U(WATERBODY_SURFACE_LAYER(uw), std::max(us, CUS(ub)));
}

// Whether the downstream head hd (> 0) drowns a structure: hd over the
// upstream energy head above the crest exceeds 0.67. A denominator of exactly
// 0 (the upstream level on the crest, the water still) counts as drowned,
// decided without dividing.
inline bool structure_submerged(double hd, double v, double up, double crest) {
  const double denominator = v * v / (2.0 * GRAVITY) + up - crest;
  if (denominator == 0.0) return true;
  return hd / denominator > 0.67;
}

}  // namespace tv
