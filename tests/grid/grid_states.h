// Test helper: hand-set states of small grids for the surface-layer changes.
// The geometry comes from the initial geometry on grids set by hand
// (setup/grid_fixture.h); a lower water surface within the surface layer is
// then set cell by cell as the hydrodynamics would leave it, and the column
// sums that the changes must keep are taken over the cells of a segment.
#pragma once

#include <cmath>
#include <vector>

#include "common/model_arrays.h"
#include "common/named_views.h"
#include "common/run_state.h"
#include "numerics/surface_geometry.h"
#include "setup/grid_fixture.h"
#include "setup/initial_geometry.h"

namespace tv::testing {

// One waterbody of one branch of `segments` segments of 1000 m with a
// boundary segment at each end, `layers` layers of 1 m on a floor at 100 m,
// every segment (boundary segments too) of the widths given for layers 1..,
// the surface at `surface` m.
inline DimensionTuple single_branch_tuple(int segments, int layers) {
  DimensionTuple d;
  d.waterbodies = 1;
  d.branches = 1;
  d.segments = segments + 2;
  d.layers = layers;
  d.datesmax = 1;
  return d;
}

inline void single_branch(int segments, const std::vector<double>& widths, double surface, bool trap, int up_head = 0,
                          int down_head = 0) {
  waterbody(1, 1, 1, 100.0, 1);
  branch(1, 2, segments + 1, 0.0, up_head, down_head);
  layer_heights(1, std::vector<double>(static_cast<std::size_t>(NLAYERS), 1.0));
  for (int i = 1; i <= segments + 2; ++i) segment(i, 1000.0, surface, widths);
  TRAP(1) = trap;
  finish_bathymetry();
  INITIAL_GEOMETRY();
  KT = WATERBODY_SURFACE_LAYER(1);
}

// The water surface of every segment (boundary segments included) put z m
// below the top of the surface layer KT (0 <= z < its height), with the
// surface cell's thickness, area, width and volume and the face areas and
// thicknesses of that layer as the hydrodynamics would leave them.
inline void lower_surface(double z) {
  JW = 1;
  KT = WATERBODY_SURFACE_LAYER(1);
  const int last = BRANCH_DOWN_SEGMENT(1) + 1;
  for (I = 1; I <= last; ++I) {
    Z(I) = z;
    KTI(I) = KT;
    ELWS(I) = LAYER_TOP_ELEVATION(KT, I) - z;
    H1(KT, I) = LAYER_HEIGHT(KT, 1) - z;
    CELL_WIDTH(KT, I) = BATHYMETRY_WIDTH(KT, I);
    if (TRAP(1)) {
      double area = 0.0, width = 0.0;
      VOLUME_BETWEEN_ELEVATIONS(LAYER_TOP_ELEVATION(KT, I) - z, LAYER_TOP_ELEVATION(KT + 1, I), area, width);
      CELL_AREA_NEW(KT, I) = area;
    } else {
      CELL_AREA_NEW(KT, I) = BATHYMETRY_WIDTH(KT, I) * H1(KT, I);
    }
    CELL_VOLUME(KT, I) = CELL_AREA_NEW(KT, I) * SEGMENT_LENGTH(I);
    SURFACE_LAYER_MEAN_WIDTH(I) = CELL_AREA_NEW(KT, I) / H1(KT, I);
  }
  for (int i = 1; i < last; ++i) {
    auto face = [i](auto& x, int k) {
      return x(k, i) +
             (x(k, i + 1) - x(k, i)) / (0.5 * (SEGMENT_LENGTH(i) + SEGMENT_LENGTH(i + 1))) * 0.5 * SEGMENT_LENGTH(i);
    };
    BHR(KT, i) = face(CELL_AREA_NEW, KT);
    FACE_LAYER_THICKNESS(KT, i) = face(H1, KT);
  }
}

// Column sums of segment i over layers KT..KBOT(i): area (m^2), area times
// temperature, area times concentration of state variable c.
inline double column_area(int i) {
  double s = 0.0;
  for (int k = WATERBODY_SURFACE_LAYER(1); k <= KBOT(i); ++k) s += CELL_AREA_NEW(k, i);
  return s;
}
inline double column_heat(int i) {
  double s = 0.0;
  for (int k = WATERBODY_SURFACE_LAYER(1); k <= KBOT(i); ++k) s += T1(k, i) * CELL_AREA_NEW(k, i);
  return s;
}
inline double column_mass(int i, int c) {
  double s = 0.0;
  for (int k = WATERBODY_SURFACE_LAYER(1); k <= KBOT(i); ++k)
    s += CONSTITUENT_CONCENTRATION_NEW(k, i, c) * CELL_AREA_NEW(k, i);
  return s;
}
// Flow through the downstream face of segment i, m^3/s.
inline double face_flow(int i) {
  double s = 0.0;
  for (int k = 1; k <= NLAYERS; ++k) s += U(k, i) * BHR(k, i);
  return s;
}

inline void expect_relative(double actual, double expected, double tolerance, const char* what) {
  EXPECT_NEAR(actual, expected, tolerance * std::max(1.0, std::fabs(expected))) << what;
}

}  // namespace tv::testing
