// Test helper: one branch of a waterbody built by the initial geometry from
// widths set by hand, with the state that the first waterbody loop and the
// start of the step leave for the second: uniform density, the
// pressure-gradient factors, the saved surface and the branch's indices.
#pragma once

#include <vector>

#include "common/model_arrays.h"
#include "common/named_views.h"
#include "common/run_state.h"
#include "setup/grid_fixture.h"
#include "setup/initial_geometry.h"

namespace tv::testing {

// segments: the branch's segments plus its two boundary segments.
inline DimensionTuple branch_tuple(int segments, int layers, int branches = 1) {
  DimensionTuple d;
  d.waterbodies = 1;
  d.branches = branches;
  d.segments = segments;
  d.layers = layers;
  d.datesmax = 1;
  return d;
}

// Branch 1 of segments 2..n+1, layers of 1 m on a floor at 100 m (the top of
// layer k at 100 + NLAYERS - k), every segment length long with the given
// widths of layers 1.. and the surface elevation; widths_of(i) may differ
// per segment.
template <class Widths>
void build_branch(int n, double surface, Widths widths_of, bool trap = false, double length = 1000.0) {
  waterbody(1, 1, 1, 100.0, 1);
  branch(1, 2, n + 1);
  layer_heights(1, std::vector<double>(static_cast<std::size_t>(NLAYERS), 1.0));
  for (int i = 1; i <= n + 2; ++i) segment(i, length, surface, widths_of(i));
  TRAP(1) = trap;
  finish_bathymetry();
  INITIAL_GEOMETRY();
  RHO.fill(1000.0);
  for (int i = 1; i <= n + 1; ++i) PRESSURE_GRADIENT_FACTOR(i) = 0.5 / (SEGMENT_CENTRE_SPACING(i) * 1000.0);
  for (int i = 1; i <= NSEGMENTS; ++i) SZ(i) = Z(i);
  JW = 1;
  BRANCH_INDEX = 1;
  KT = WATERBODY_SURFACE_LAYER(1);
  CURRENT_UPSTREAM_SEGMENT = CUS(1);
  CURRENT_DOWNSTREAM_SEGMENT = BRANCH_DOWN_SEGMENT(1);
}

inline void build_branch(int n, double surface, const std::vector<double>& widths, bool trap = false) {
  build_branch(n, surface, [&](int) { return widths; }, trap);
}

}  // namespace tv::testing
