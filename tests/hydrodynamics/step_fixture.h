// Test helper: the state at the end of an attempt in a small basin, set by
// hand, for the operations that close a step (the decision, the end-of-step
// update, the balances). One waterbody with one branch of segments 2-6
// between the boundary segments 1 and 7, each 1000 m long; layer 2 is the
// surface layer (1 m thick, top at 110 m) and layer 3 the bottom layer (9 m), so every
// column is 10 m deep, and each cell's area is 10 m^2. The water is still;
// the time step is 1000 s within an interval whose largest step is 3600 s at
// DLT_FRACTION 0.9, and the minimum step is 1 s. Julian day 100.5, step 7.
#pragma once

#include <string>

#include "common/calendar.h"
#include "common/control_scalars.h"
#include "common/kinetic_options.h"
#include "common/run_scalars.h"
#include "common/units.h"
#include "setup/grid_fixture.h"
#include "test_support.h"

namespace tv::testing {

class StillBasin {
 public:
  static constexpr int IU = 2, ID = 6;

  StillBasin() : arrays_(tuple()) {
    waterbody(1, 1, 1, 90.0, 1);
    branch(1, IU, ID);
    CUS(1) = IU;
    WATERBODY_SURFACE_LAYER(1) = 2;
    for (int i = 1; i <= NSEGMENTS; ++i) {
      SEGMENT_LENGTH(i) = 1000.0;
      KBOT(i) = 3;
      SEGMENT_ORIGINAL_BOTTOM_LAYER(i) = 3;
      KTI(i) = 2;
      SAVED_SEGMENT_SURFACE_LAYER(i) = 2;
      H1(2, i) = 1.0;
      H1(3, i) = 9.0;
      const double top[] = {111.0, 110.0, 109.0, 100.0, 99.0};
      for (int k = 1; k <= NLAYERS; ++k) {
        LAYER_TOP_ELEVATION(k, i) = top[k - 1];
        BATHYMETRY_WIDTH(k, i) = k >= 2 && k <= 3 ? 10.0 : 0.0;
        RHO(k, i) = 1000.0;
      }
      for (int k = 2; k <= 3; ++k) {
        CELL_AREA(k, i) = 10.0;
        CELL_AREA_NEW(k, i) = 10.0;
        BHR(k, i) = 10.0;
      }
      LAYER_BOTTOM_DEPTH(2, i) = 1.0;
      LAYER_BOTTOM_DEPTH(3, i) = 10.0;
    }
    for (int j = 1; j <= NDATESMAX; ++j) {
      DLT_MAXIMUM(j) = 3600.0;
      DLT_FRACTION(j) = 0.9;
      DLT_DATE(j) = 1.0e9;
    }
    DLT_DATE(1) = 0.0;
    DLT_DATE_COUNT = 1;
    DLT_INTERVAL = 1;
    DLT_MINIMUM = 1.0;
    DLT = 1000.0;
    DLT_PREVIOUS = 1000.0;
    DLT_STABLE = 3600.0 / 0.9;
    MINDLT = 3600.0;
    KMIN = IMIN = 1;
    KLOC = ILOC = 1;
    JDAY = 100.5;
    START_DAY = 100.0;
    END_DAY = 200.0;
    ELAPSED_SECONDS = JDAY * 86400.0;
    NIT = 7;
    JDMIN = 0.0;
    DLTAV = 0.0;
    ELTMJD = 0.0;
    NV = 0;
    KINETICS_INTERVAL = 1;
    YEAR = 2025;
    LEAP_YEAR = false;
    DAY_OF_YEAR = 100;
    NEXT_WHOLE_DAY = 101;
    PIPES_PRESENT = false;
    WARNING_WRITTEN = false;
    ERROR_STOP = false;
    VOLUME_CHECK = true;
    STATUS_TEXT = Text<72>();
  }
  ~StillBasin() {
    units::close_all();
    PIPES_PRESENT = false;
    ERROR_STOP = false;
    WARNING_WRITTEN = false;
    VOLUME_CHECK = true;
    STATUS_TEXT = Text<72>();
  }

  // Layers 1-5 (5 the grid's bottom boundary), segments 1-7, one of every
  // group and structure, three time-step intervals.
  static DimensionTuple tuple() {
    DimensionTuple d = one_of_each();
    d.segments = 7;
    d.layers = 5;
    d.datesmax = 3;
    return d;
  }

  // The whole text of tv.wrn or tv.err so far ("" when not written).
  static std::string warnings() { return exists("tv.wrn") ? read_file("tv.wrn") : ""; }
  static std::string errors() { return exists("tv.err") ? read_file("tv.err") : ""; }

 private:
  ScratchDir dir_;
  ModelArrays arrays_;
};

}  // namespace tv::testing
