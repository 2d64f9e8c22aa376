// Test helper: one waterbody of rectangular branches set by hand for the
// transport unit. Layer 1 lies above the surface layer 2, the water layers
// are 2 .. NLAYERS - 1 and the last layer lies below the floor; every branch
// has a boundary segment at each end. Cells are dz m thick, dx m long and
// `width` m wide; the flow, diffusivities and fields are the test's to set.
#pragma once

#include <omp.h>

#include <vector>

#include "common/model_arrays.h"
#include "common/named_views.h"
#include "common/run_state.h"
#include "driver/end_of_step_update.h"
#include "setup/grid_fixture.h"
#include "transport/transport.h"

namespace tv::testing {

enum class Scheme { upwind, quickest, ultimate };

inline const char* scheme_name(Scheme s) {
  return s == Scheme::upwind ? "UPWIND" : s == Scheme::quickest ? "QUICKEST" : "ULTIMATE";
}

class Channel {
 public:
  // One branch per entry of `active` (its number of active segments), each
  // with `layers` water layers.
  Channel(const std::vector<int>& active, int layers, double dx, double dz, double width, Scheme scheme)
      : arrays_(tuple(active, layers)) {
    // one thread unless a test asks for a team: the loops are small
    omp_set_num_threads(1);
    waterbody(1, 1, static_cast<int>(active.size()), 0.0, 1);
    int i = 1;
    for (std::size_t b = 0; b < active.size(); ++b) {
      const int jb = static_cast<int>(b) + 1;
      branch(jb, i + 1, i + active[b]);
      CUS(jb) = i + 1;
      i += active[b] + 2;
    }
    WATERBODY_SURFACE_LAYER(1) = 2;
    UPWIND(1) = scheme == Scheme::upwind;
    ULTIMATE(1) = scheme == Scheme::ultimate;
    for (int k = 1; k <= NLAYERS; ++k) LAYER_HEIGHT(k, 1) = dz;
    for (int s = 1; s <= NSEGMENTS; ++s) {
      SEGMENT_LENGTH(s) = dx;
      SEGMENT_CENTRE_SPACING(s) = dx;
      KBOT(s) = NLAYERS - 1;
      for (int k = 1; k <= NLAYERS; ++k) {
        H1(k, s) = H2(k, s) = dz;
        CELL_AREA(k, s) = CELL_AREA_NEW(k, s) = dz * width;
        BHR(k, s) = FACE_AREA(k, s) = dz * width;
        LAYER_BOTTOM_WIDTH(k, s) = width;
        LAYER_CENTRE_DISTANCE(k, s) = LAYER_CENTRE_DISTANCE_NEW(k, s) = dz;
      }
    }
    for (Array<Real, 2>* a : {&old, &fresh, &source, &kinetic}) a->allocate(NLAYERS, NSEGMENTS);
  }
  ~Channel() {
    for (Array<Real, 2>* a :
         {&TRANSPORT_OLD_FIELD, &TRANSPORT_NEW_FIELD, &TRANSPORT_BOUNDARY_SOURCE, &TRANSPORT_KINETIC_SOURCE})
      a->release();
  }

  // The grid weights, as the initialisation leaves them.
  void weights() {
    JW = 1;
    TRANSPORT();
    if (ULTIMATE(1)) ultimate_vertical_weight_rows(1, WATERBODY_SURFACE_LAYER(1), NLAYERS - 1);
  }

  void loop_state(int jb) {
    JW = 1;
    KT = WATERBODY_SURFACE_LAYER(1);
    BRANCH_INDEX = jb;
    CURRENT_UPSTREAM_SEGMENT = CUS(jb);
    CURRENT_DOWNSTREAM_SEGMENT = BRANCH_DOWN_SEGMENT(jb);
  }

  // The explicit transport of `from` into `to` for every branch, as the
  // temperature step calls it (coefficients first) or as a constituent does.
  void transport(Array<Real, 2>& from, Array<Real, 2>& to, bool coefficients = true) {
    for (int jb = 1; jb <= NBRANCHES; ++jb) {
      loop_state(jb);
      aim_transport_field(TRANSPORT_OLD_FIELD, from);
      if (coefficients) {
        TRANSPORT_HORIZONTAL_COEFFICIENTS();
        TRANSPORT_VERTICAL_COEFFICIENTS();
      }
      TRANSPORT_HORIZONTAL_FLUXES();
      TRANSPORT_VERTICAL_FLUXES();
      aim_transport_field(TRANSPORT_NEW_FIELD, to);
      aim_transport_field(TRANSPORT_BOUNDARY_SOURCE, source);
      aim_transport_field(TRANSPORT_KINETIC_SOURCE, kinetic);
      TRANSPORT_EXPLICIT_UPDATE();
    }
  }
  void step() { transport(old, fresh); }

  // The new level becomes the old one over the active cells.
  void advance() {
    for (int jb = 1; jb <= NBRANCHES; ++jb)
      for (int i = CUS(jb); i <= BRANCH_DOWN_SEGMENT(jb); ++i)
        for (int k = WATERBODY_SURFACE_LAYER(1); k <= KBOT(i); ++k) old(k, i) = fresh(k, i);
  }

  // Sum of field x area x length over the active cells (area at the old or
  // the new level).
  double content(const Array<Real, 2>& f, const Array<Real, 2>& area) const {
    double c = 0.0;
    for (int jb = 1; jb <= NBRANCHES; ++jb)
      for (int i = CUS(jb); i <= BRANCH_DOWN_SEGMENT(jb); ++i)
        for (int k = WATERBODY_SURFACE_LAYER(1); k <= KBOT(i); ++k) c += f(k, i) * area(k, i) * SEGMENT_LENGTH(i);
    return c;
  }

  Array<Real, 2> old{"old"}, fresh{"fresh"}, source{"source"}, kinetic{"kinetic"};

 private:
  static DimensionTuple tuple(const std::vector<int>& active, int layers) {
    DimensionTuple d;
    d.waterbodies = 1;
    d.branches = static_cast<int>(active.size());
    for (int n : active) d.segments += n + 2;
    d.layers = layers + 2;
    return d;
  }
  ModelArrays arrays_;
};

}  // namespace tv::testing
