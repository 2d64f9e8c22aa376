// Test helper: one waterbody of one branch (segments 2-5 between boundary
// segments 1 and 6) on a level bed, its geometry built by the initial
// geometry from widths set by hand, with the state that the initialisation
// and the sources stand-in leave for the first waterbody loop: a uniform
// density, the floor viscosity, no wind, the default closure and Chezy
// friction.
#pragma once

#include <vector>

#include "common/initial_state.h"
#include "hydrodynamics/boundary_columns.h"
#include "hydrodynamics/waterbody_loops.h"
#include "setup/grid_fixture.h"
#include "setup/initial_geometry.h"

namespace tv::testing {

class BranchLoop {
 public:
  // widths of layers 1..6, heights of layers 1..6 and the water surface, m
  explicit BranchLoop(const std::vector<double>& widths = {0, 20, 20, 20, 20, 0},
                      const std::vector<double>& heights = {1, 1, 1, 1, 1, 1}, double surface = 105.0)
      : arrays_(tuple()) {
    waterbody(1, 1, 1, 100.0, 1);
    branch(1, 2, 5);
    layer_heights(1, heights);
    for (int i = 1; i <= 6; ++i) segment(i, 1000.0, surface, widths);
    finish_bathymetry();
    INITIAL_GEOMETRY();
    for (int i = 2; i <= 5; ++i) PRESSURE_GRADIENT_FACTOR(i) = 0.5 / (SEGMENT_CENTRE_SPACING(i) * 1000.0);
    RHO.fill(999.7);
    KT = WATERBODY_SURFACE_LAYER(1);
    for (int i = 1; i <= 6; ++i) {
      for (int k = KT; k <= KBOT(i) - 1; ++k) VERTICAL_EDDY_VISCOSITY(k, i) = 1.4e-6;
      ICE_FREE_FACTOR(i) = 1.0;
      WIND_SHELTER(i) = 1.0;
      BOTTOM_FRICTION(i) = 70.0;
    }
    WIND_HEIGHT(1) = 10.0;
    WIND_ROUGHNESS_HEIGHT(1) = 0.001;
    MAXIMUM_VERTICAL_EDDY_VISCOSITY(1) = 1.0;
    HORIZONTAL_EDDY_VISCOSITY(1) = 1.0;
    CLOSURE_KIND(1) = "      W2";
    MAX_LAYER_THICKNESS_SQUARED = 1.0;
    DLT = 60.0;
  }

  static DimensionTuple tuple() {
    DimensionTuple d;
    d.waterbodies = d.branches = 1;
    d.segments = 6;
    d.layers = 6;
    d.datesmax = 1;
    return d;
  }

 private:
  ModelArrays arrays_;
};

}  // namespace tv::testing
