// Cross-sectional area of one segment between two elevations, m^2 (a volume
// per metre of segment length), and the width at the upper one, m, for the
// sloped-wall cell shape: the area below an elevation is the sum of the full
// cells below it plus the trapezoids of the half layers it cuts.
#include "common/model_arrays.h"
#include "common/run_state.h"
#include "numerics/surface_geometry.h"

namespace tv {

namespace {

// Area below the elevation x down to the bottom face of the bottom layer of
// segment i, and the width at x.
void profile_below(double x, int i, int jw, double& profile, double& width) {
  const int kb = KBOT(i);
  // The first layer whose top face is at or below x; x in the bottom layer
  // itself is measured from the bottom layer's bottom face.
  int m = kb + 1;
  for (int k = 2; k <= kb; ++k) {
    if (x >= LAYER_TOP_ELEVATION(k, i)) {
      m = k;
      break;
    }
  }
  const int p = m - 1;

  // The full cells below x, summed from the bottom up.
  profile = 0.0;
  for (int k = kb; k >= m; --k) profile = profile + FULL_CELL_AREA(k, i);

  // The part of layer p under x.
  double d = x - LAYER_TOP_ELEVATION(m, i);
  if (d < 0.0) d = 0.0;
  const double h = LAYER_HEIGHT(p, jw) * 0.5;
  const double bb = LAYER_BOTTOM_WIDTH(p, i);
  const double b = BATHYMETRY_WIDTH(p, i);
  // Layer 1 has no layer above it: its walls are vertical.
  const double bb_above = p > 1 ? LAYER_BOTTOM_WIDTH(p - 1, i) : b;
  const double sl = (b - bb) / (0.5 * LAYER_HEIGHT(p, jw));
  const double su = (bb_above - b) / (0.5 * LAYER_HEIGHT(p, jw));
  if (d <= h) {
    profile = profile + bb * d + 0.5 * sl * d * d;
    width = bb + d * sl;
  } else {
    profile = profile + bb * h + 0.5 * sl * h * h;
    profile = profile + b * (d - h) + 0.5 * su * (d - h) * (d - h);
    width = b + (d - h) * su;
  }
}

}  // namespace

void VOLUME_BETWEEN_ELEVATIONS(const double& upper, const double& lower, double& area, double& width) {
  double profile_upper = 0.0, profile_lower = 0.0, width_lower = 0.0;
  profile_below(upper, I, JW, profile_upper, width);
  profile_below(lower, I, JW, profile_lower, width_lower);
  area = profile_upper - profile_lower;
}

}  // namespace tv
