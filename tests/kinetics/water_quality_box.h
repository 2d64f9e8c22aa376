// Test helper: the model arrays of a box of water, one waterbody and one
// branch of `segments` columns of `layers` cells each (h m thick, b m wide,
// dx m long), with the branch context the constituent step sets, so that
// the kinetic operations can run on hand-set states. Segment 1 and the last
// are the branch's boundary segments; layer 1 is the inactive cell above the
// surface layer KT = 2.
#pragma once

#include <initializer_list>

#include "common/model_arrays.h"
#include "common/named_views.h"
#include "common/option_flags.h"
#include "common/run_scalars.h"
#include "common/run_state.h"
#include "common/state_layout.h"
#include "kinetics/kinetics_work.h"
#include "setup/grid_fixture.h"

namespace tv::testing {

struct BoxShape {
  int segments = 1, layers = 1;
  double h = 1.0, b = 10.0, dx = 100.0;
  int algae = 0, epiphyton = 0, cbod = 0, macrophytes = 0, zooplankton = 0;
};

class WaterQualityBox {
 public:
  explicit WaterQualityBox(const BoxShape& s) : s_(s), arrays_(dims(s)) {
    JW = 1;
    KT = 2;
    BRANCH_INDEX = 1;
    WATERBODY_SURFACE_LAYER(1) = 2;
    FIRST_BRANCH(1) = LAST_BRANCH(1) = 1;
    BRANCH_UP_SEGMENT(1) = CUS(1) = 2;
    BRANCH_DOWN_SEGMENT(1) = s.segments + 1;
    CURRENT_UPSTREAM_SEGMENT = 2;
    CURRENT_DOWNSTREAM_SEGMENT = s.segments + 1;
    for (int i = 2; i <= s.segments + 1; ++i) {
      KBOT(i) = s.layers + 1;
      KTI(i) = 2;
      SEGMENT_LENGTH(i) = s.dx;
      SHADE(i) = 1.0;
      PRESSURE_RATIO(i) = 1.0;
      for (int k = 2; k <= s.layers + 1; ++k) {
        H2(k, i) = s.h;
        CELL_WIDTH(k, i) = s.b;
        CELL_AREA(k, i) = FULL_CELL_AREA(k, i) = s.b * s.h;
        CELL_VOLUME(k, i) = s.b * s.h * s.dx;
        T1(k, i) = 20.0;
        OXIC_SWITCH(k, i) = 1.0;
      }
    }
    // The limiting factors start at 1, as the initial state leaves them.
    ALGAL_LIGHT_LIMITATION.fill(1.0);
    ALGAL_PHOSPHORUS_LIMITATION.fill(1.0);
    ALGAL_NITROGEN_LIMITATION.fill(1.0);
    ALGAL_SILICA_LIMITATION.fill(1.0);
    ALGAL_TEMP_FACTOR.fill(1.0);
    ALGAL_TEMP_RISE_FACTOR.fill(1.0);
    ALGAL_TEMP_FALL_FACTOR.fill(1.0);
    DENITRIFICATION_TEMP_FACTOR.fill(1.0);
    for (int g = 1; g <= s.algae; ++g) ALGAL_GROUP_ON(g) = true;
    for (int g = 1; g <= s.cbod; ++g) CBOD_GROUP_ON(g) = true;
  }
  WaterQualityBox(const WaterQualityBox&) = delete;
  WaterQualityBox& operator=(const WaterQualityBox&) = delete;

  // The active cells, segment-major.
  template <class F>
  void each_cell(F f) const {
    for (int i = 2; i <= s_.segments + 1; ++i)
      for (int k = 2; k <= s_.layers + 1; ++k) f(k, i);
  }

  // The state variables that the run computes.
  static void activate(std::initializer_list<int> positions) {
    NACTIVE_CONSTITUENTS = 0;
    for (int v : positions) ACTIVE_CONSTITUENT_LIST(++NACTIVE_CONSTITUENTS) = v;
  }

 private:
  static DimensionTuple dims(const BoxShape& s) {
    DimensionTuple d;
    d.waterbodies = d.branches = 1;
    d.segments = s.segments + 2;
    d.layers = s.layers + 2;
    d.algal = s.algae;
    d.epiphyton = s.epiphyton;
    d.cbod = s.cbod;
    d.macrophyte = s.macrophytes;
    d.zooplankton = s.zooplankton;
    d.datesmax = 1;
    return d;
  }
  BoxShape s_;
  ModelArrays arrays_;
};

}  // namespace tv::testing
