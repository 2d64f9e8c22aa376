// Test helper: the flat one-branch grid of the initial-geometry tests (six
// layers of 1 m, widths 20, 16, 10 in layers 2-4, the surface at 103.4 m in
// layer 3) with epiphyton and macrophyte groups, the initial geometry built,
// the plant-free widths kept, the kinetics unit's work arrays allocated and
// the branch context of a kinetic operation set.
#pragma once

#include "common/model_arrays.h"
#include "common/named_views.h"
#include "common/option_flags.h"
#include "common/run_state.h"
#include "kinetics/kinetics.h"
#include "kinetics/kinetics_work.h"
#include "kinetics/macrophyte_geometry.h"
#include "setup/grid_fixture.h"
#include "setup/initial_conditions.h"
#include "setup/initial_geometry.h"

namespace tv::testing {

class PlantGrid {
 public:
  explicit PlantGrid(int macrophytes = 1, int epiphyton = 1, bool trapezoidal = false)
      : arrays_(tuple(macrophytes, epiphyton)) {
    waterbody(1, 1, 1, 100.0, 1);
    branch(1, 2, 2);
    layer_heights(1, {1, 1, 1, 1, 1, 1});
    for (int i = 1; i <= 3; ++i) segment(i, 1000.0, 103.4, {0, 20, 16, 10, 0, 0});
    TRAP(1) = trapezoidal;
    finish_bathymetry();
    INITIAL_GEOMETRY();
    INITIAL_BASE_WIDTHS();
    ALLOCATE_KINETICS_ARRAYS();
    // The unit's shared work arrays, where the unit does not allocate them itself.
    own_work_ = !MACROPHYTE_COLUMN_LIGHT.allocated();
    if (own_work_) {
      MACROPHYTE_COLUMN_LIGHT.allocate(NLAYERS, NSEGMENTS);
      EPIPHYTON_TEMP_FACTOR.allocate(NLAYERS, NSEGMENTS, NEPIPHYTONGROUPS);
      EPIPHYTON_TEMP_RISE_FACTOR.allocate(NLAYERS, NSEGMENTS, NEPIPHYTONGROUPS);
      EPIPHYTON_TEMP_FALL_FACTOR.allocate(NLAYERS, NSEGMENTS, NEPIPHYTONGROUPS);
    }
    for (int m = 1; m <= NMACROPHYTEGROUPS; ++m) {
      MACROPHYTE_GROUP_ON(1, m) = true;
      MACROPHYTE_DENSITY(m) = 1.0e5;
      MACROPHYTE_FRONTAL_DIVISOR(m) = 1.0;
    }
    for (int g = 1; g <= NEPIPHYTONGROUPS; ++g) EPIPHYTON_ON(1, g) = true;
    MACROPHYTES_ON = macrophytes > 0;
    MACROPHYTE_GEOMETRY_STARTED = false;  // the next call is a run's first
    JW = 1;
    KT = WATERBODY_SURFACE_LAYER(1);
    BRANCH_INDEX = 1;
    CURRENT_UPSTREAM_SEGMENT = CUS(1);
    CURRENT_DOWNSTREAM_SEGMENT = BRANCH_DOWN_SEGMENT(1);
  }
  ~PlantGrid() {
    MACROPHYTES_ON = false;
    if (own_work_) {
      MACROPHYTE_COLUMN_LIGHT.release();
      EPIPHYTON_TEMP_FACTOR.release();
      EPIPHYTON_TEMP_RISE_FACTOR.release();
      EPIPHYTON_TEMP_FALL_FACTOR.release();
    }
    RELEASE_KINETICS_ARRAYS();
  }
  PlantGrid(const PlantGrid&) = delete;
  PlantGrid& operator=(const PlantGrid&) = delete;

  static DimensionTuple tuple(int macrophytes, int epiphyton) {
    DimensionTuple d;
    d.waterbodies = 1;
    d.branches = 1;
    d.segments = 3;
    d.layers = 6;
    d.datesmax = 1;
    d.macrophyte = macrophytes;
    d.epiphyton = epiphyton;
    return d;
  }

 private:
  ModelArrays arrays_;
  bool own_work_ = false;
};

}  // namespace tv::testing
