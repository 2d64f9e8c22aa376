// Test helper: the model arrays and the kinetics unit's work arrays of one
// waterbody with one branch, its columns built by hand (layer heights, widths
// per layer from the surface layer KT = 2 down, full layers), with the loop
// state of the branch set, as the initialisation would leave them before the
// kinetic rates. Constituents are on; every state variable is off until a test
// switches it on.
#pragma once

#include <cstring>
#include <vector>

#include "common/kinetic_options.h"
#include "common/model_arrays.h"
#include "common/named_views.h"
#include "common/option_flags.h"
#include "common/run_state.h"
#include "common/state_layout.h"
#include "kinetics/kinetics.h"
#include "kinetics/kinetics_work.h"
#include "setup/grid_fixture.h"

namespace tv::testing {

// A branch of `segments` segments (2 .. segments + 1) with `layers` water
// layers (2 .. layers + 1) under the empty layer 1 and over the empty last layer.
inline DimensionTuple branch_dimensions(int segments, int layers, DimensionTuple d = {}) {
  d.waterbodies = 1;
  d.branches = 1;
  d.segments = segments + 2;
  d.layers = layers + 2;
  d.datesmax = 1;
  return d;
}

class KineticsBranch {
 public:
  // Every segment of length `length` with the widths of its water layers
  // from the top (fewer widths: a shallower segment), every layer `height` m.
  KineticsBranch(int segments, double height, const std::vector<double>& widths, double length = 1000.0,
                 DimensionTuple groups = {})
      : arrays_(branch_dimensions(segments, static_cast<int>(widths.size()), groups)) {
    CONSTITUENTS_ON = true;
    for (int jc = 1; jc <= NCONSTITUENTS; ++jc) CONSTITUENT_ACTIVE_KEYWORD(jc) = "     OFF";
    waterbody(1, 1, 1, 0.0, 1);
    branch(1, 2, segments + 1);
    CUS(1) = 2;
    for (int k = 1; k <= NLAYERS; ++k) LAYER_HEIGHT(k, 1) = height;
    for (int i = 1; i <= NSEGMENTS; ++i) {
      SEGMENT_LENGTH(i) = length;
      column(i, widths);
    }
    JW = 1;
    KT = 2;
    BRANCH_INDEX = 1;
    CURRENT_UPSTREAM_SEGMENT = 2;
    CURRENT_DOWNSTREAM_SEGMENT = segments + 1;
    DLT = 3600.0;
    DO_LIMIT = 0.0;
    // Oxygen is simulated, so that the oxygen factors read the cells'
    // oxygen; every declared zooplankton group counts when a test switches
    // the zooplankton on.
    DO_ON = true;
    ZOOPLANKTON_GROUP_ON.fill(true);
  }
  ~KineticsBranch() {
    CONSTITUENTS_ON = false;
    DO_ON = false;
    ZOOPLANKTON_ON = false;
    KINETIC_RATES_ON = false;
  }

  // The geometry of segment i from its water-layer widths: KBOT, the widths,
  // thicknesses, areas, volumes, bottom strips and floor depths.
  static void column(int i, const std::vector<double>& widths) {
    const int kt = 2;
    KTI(i) = kt;
    KBOT(i) = kt + static_cast<int>(widths.size()) - 1;
    MACROPHYTE_COLUMN_AT_SURFACE(i) = true;
    double depth = 0.0;
    for (int k = 1; k <= NLAYERS; ++k) {
      const std::size_t n = static_cast<std::size_t>(k - kt);
      const double w = k >= kt && n < widths.size() ? widths[n] : 0.0;
      const double h = LAYER_HEIGHT(k, 1);
      BATHYMETRY_WIDTH(k, i) = w;
      CELL_WIDTH(k, i) = w;
      H1(k, i) = H2(k, i) = h;
      CELL_AREA(k, i) = CELL_AREA_NEW(k, i) = FULL_CELL_AREA(k, i) = w * h;
      CELL_VOLUME(k, i) = w * h * SEGMENT_LENGTH(i);
      if (k >= kt && w > 0.0) depth += h;
      LAYER_BOTTOM_DEPTH(k, i) = depth;
    }
    for (int k = 1; k <= NLAYERS; ++k)
      CELL_BOTTOM_WIDTH(k, i) =
          k < KBOT(i) ? BATHYMETRY_WIDTH(k, i) - BATHYMETRY_WIDTH(k + 1, i) : BATHYMETRY_WIDTH(k, i);
  }

  static void switch_on(int jc) { CONSTITUENT_ACTIVE_KEYWORD(jc) = "      ON"; }

  // Every active cell of the branch at temperature t.
  static void temperature(double t) {
    each_cell([&](int k, int i) { T1(k, i) = t; });
  }

  template <class F>
  static void each_cell(F f) {
    for (int i = CURRENT_UPSTREAM_SEGMENT; i <= CURRENT_DOWNSTREAM_SEGMENT; ++i)
      for (int k = KT; k <= KBOT(i); ++k) f(k, i);
  }

 private:
  ModelArrays arrays_;
};

// Bit-for-bit equality of two arrays.
template <class A>
bool same_bits(const A& a, const A& b) {
  return a.size() == b.size() &&
         std::memcmp(a.data(), b.data(), sizeof(*a.data()) * static_cast<std::size_t>(a.size())) == 0;
}

}  // namespace tv::testing
