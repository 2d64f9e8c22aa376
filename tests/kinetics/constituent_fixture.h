// Test helper: a waterbody of rectangular branches set by hand for the
// constituent step, with constituents on. Layer 1 lies above the surface
// layer 2, the water layers are 2 .. NLAYERS - 1 and the last layer lies
// below the floor; every branch has a boundary segment at each end. The
// geometry, flows and fields are the test's to set; `temperature_columns`
// does what the temperature step leaves for the constituents: the transport
// coefficients of the step and the vertical tridiagonal columns of every
// segment of every branch.
#pragma once

#include <omp.h>

#include <cmath>
#include <vector>

#include "common/kinetic_options.h"
#include "common/model_arrays.h"
#include "common/named_views.h"
#include "common/option_flags.h"
#include "common/run_scalars.h"
#include "common/run_state.h"
#include "common/state_layout.h"
#include "driver/end_of_step_update.h"
#include "numerics/tridiagonal_solve.h"
#include "setup/grid_fixture.h"
#include "structures/sources_sinks.h"
#include "transport/transport.h"

namespace tv::testing {

struct BasinShape {
  std::vector<int> active{6};  // active segments of each branch
  int layers = 4;              // water layers
  int generic = 1, tributaries = 0, withdrawals = 0, waterbodies = 1;
  int algal = 0, cbod = 0;  // algal and CBOD groups
  int zooplankton = 0;      // zooplankton groups
};

class Basin {
 public:
  explicit Basin(const BasinShape& s, double dx = 100.0, double dz = 1.0, double width = 10.0)
      : arrays_(tuple(s)) {
    omp_set_num_threads(1);
    int i = 1;
    for (std::size_t b = 0; b < s.active.size(); ++b) {
      const int jb = static_cast<int>(b) + 1;
      branch(jb, i + 1, i + s.active[b]);
      CUS(jb) = i + 1;
      UPSTREAM_HEAD_BRANCH(jb) = DOWNSTREAM_HEAD_BRANCH(jb) = 0;
      i += s.active[b] + 2;
    }
    // Waterbody 1 holds every branch unless a test splits them.
    waterbody(1, 1, static_cast<int>(s.active.size()), 0.0, 1);
    for (int jw = 1; jw <= NWATERBODIES; ++jw) {
      WATERBODY_SURFACE_LAYER(jw) = 2;
      UPWIND(jw) = true;
      ULTIMATE(jw) = false;
      VERTICAL_IMPLICIT_WEIGHT(jw) = 0.55;
      for (int k = 1; k <= NLAYERS; ++k) LAYER_HEIGHT(k, jw) = dz;
    }
    for (int n = 1; n <= NSEGMENTS; ++n) {
      SEGMENT_LENGTH(n) = dx;
      SEGMENT_CENTRE_SPACING(n) = dx;
      KBOT(n) = NLAYERS - 1;
      for (int k = 1; k <= NLAYERS; ++k) {
        H1(k, n) = H2(k, n) = dz;
        CELL_AREA(k, n) = CELL_AREA_NEW(k, n) = dz * width;
        CELL_VOLUME(k, n) = dz * width * dx;
        BHR(k, n) = FACE_AREA(k, n) = dz * width;
        LAYER_BOTTOM_WIDTH(k, n) = width;
        LAYER_CENTRE_DISTANCE(k, n) = LAYER_CENTRE_DISTANCE_NEW(k, n) = dz;
      }
    }
    CONSTITUENTS_ON = true;
    KINETICS_DUE = true;
    KINETICS_INTERVAL = 1;
    KINETIC_RATES_ON = false;
    MACROPHYTES_ON = DERIVED_CONSTITUENTS_ON = ZOOPLANKTON_ON = false;
    // Oxygen is simulated, so that the oxygen factors read the cells' oxygen;
    // every declared zooplankton group counts when a test switches them on.
    DO_ON = true;
    ZOOPLANKTON_GROUP_ON.fill(true);
    NTRIBUTARIES_IN_STEP = NTRIBUTARIES;
    NWITHDRAWALS_IN_STEP = NWITHDRAWALS;
    DLT = 60.0;
  }
  ~Basin() {
    for (Array<Real, 2>* a :
         {&TRANSPORT_OLD_FIELD, &TRANSPORT_NEW_FIELD, &TRANSPORT_BOUNDARY_SOURCE, &TRANSPORT_KINETIC_SOURCE})
      a->release();
    NTRIBUTARIES_IN_STEP = NWITHDRAWALS_IN_STEP = 0;
    CONSTITUENTS_ON = KINETICS_DUE = DO_ON = false;
  }
  Basin(const Basin&) = delete;
  Basin& operator=(const Basin&) = delete;

  // The state variables to switch on, in increasing order.
  static void activate(const std::vector<int>& list) {
    NACTIVE_CONSTITUENTS = static_cast<int>(list.size());
    for (std::size_t n = 0; n < list.size(); ++n) ACTIVE_CONSTITUENT_LIST(static_cast<int>(n) + 1) = list[n];
  }

  // The grid weights of every waterbody, as the initialisation leaves them.
  static void weights() {
    for (JW = 1; JW <= NWATERBODIES; ++JW) {
      TRANSPORT();
      if (ULTIMATE(JW)) ultimate_vertical_weight_rows(JW, WATERBODY_SURFACE_LAYER(JW), NLAYERS - 1);
    }
  }

  // What the temperature step leaves: the coefficients of every branch and
  // the tridiagonal columns of its segments and their elimination, from W, VERTICAL_MIXING_DIFFUSIVITY,
  // LAYER_CENTRE_DISTANCE_NEW, LAYER_BOTTOM_WIDTH, CELL_AREA_NEW and DLT.
  static void temperature_columns() {
    for (int jw = 1; jw <= NWATERBODIES; ++jw)
      for (int jb = FIRST_BRANCH(jw); jb <= LAST_BRANCH(jw); ++jb) {
        JW = jw;
        KT = WATERBODY_SURFACE_LAYER(jw);
        BRANCH_INDEX = jb;
        CURRENT_UPSTREAM_SEGMENT = CUS(jb);
        CURRENT_DOWNSTREAM_SEGMENT = BRANCH_DOWN_SEGMENT(jb);
        aim_transport_field(TRANSPORT_OLD_FIELD, T2);
        TRANSPORT_HORIZONTAL_COEFFICIENTS();
        TRANSPORT_VERTICAL_COEFFICIENTS();
        const double theta = VERTICAL_IMPLICIT_WEIGHT(jw);
        for (int i = CUS(jb); i <= BRANCH_DOWN_SEGMENT(jb); ++i) {
          for (int k = 1; k <= NLAYERS; ++k)
            VERTICAL_TRIDIAG_LOWER(k, i) = VERTICAL_TRIDIAG_UPPER(k, i) = VERTICAL_TRIDIAG_DIAGONAL(k, i) =
                VERTICAL_TRIDIAG_RHS(k, i) = 0.0;
          auto a = [i](int k) { return LAYER_BOTTOM_WIDTH(k, i); };
          auto d = [i](int k) { return VERTICAL_MIXING_DIFFUSIVITY(k, i) / LAYER_CENTRE_DISTANCE_NEW(k, i); };
          auto w = [i, theta](int k) { return theta * 0.5 * W(k, i); };
          for (int k = KT; k <= KBOT(i); ++k) {
            const double r = DLT / CELL_AREA_NEW(k, i);
            VERTICAL_TRIDIAG_LOWER(k, i) = -r * a(k - 1) * (d(k - 1) + w(k - 1));
            VERTICAL_TRIDIAG_UPPER(k, i) = r * a(k) * (w(k) - d(k));
            VERTICAL_TRIDIAG_DIAGONAL(k, i) = 1.0 + r * (a(k) * (d(k) + w(k)) + a(k - 1) * (d(k - 1) - w(k - 1)));
          }
          TRIDIAGONAL_ELIMINATE(&VERTICAL_TRIDIAG_LOWER(1, i), &VERTICAL_TRIDIAG_DIAGONAL(1, i),
                                &VERTICAL_TRIDIAG_UPPER(1, i), KT, KBOT(i), &VERTICAL_TRIDIAG_PIVOT(1, i),
                                &VERTICAL_TRIDIAG_MULTIPLIER(1, i));
        }
      }
  }

  // Mass of state variable v over the active cells, g: at the start of the
  // step (old level, old areas) or after it (new level, new areas).
  static double mass_before(int v) { return mass(CONSTITUENT_CONCENTRATION_OLD, CELL_AREA, v); }
  static double mass_after(int v) { return mass(CONSTITUENT_CONCENTRATION_NEW, CELL_AREA_NEW, v); }
  // Sum of BOUNDARY_SOURCE_SINK of v over the active cells, g/s.
  static double source_sum(int v) {
    double s = 0.0;
    for (int jw = 1; jw <= NWATERBODIES; ++jw)
      for (int jb = FIRST_BRANCH(jw); jb <= LAST_BRANCH(jw); ++jb)
        for (int i = CUS(jb); i <= BRANCH_DOWN_SEGMENT(jb); ++i)
          for (int k = WATERBODY_SURFACE_LAYER(jw); k <= KBOT(i); ++k) s += BOUNDARY_SOURCE_SINK(k, i, v);
    return s;
  }

  // The new level becomes the old one as the end-of-step update leaves it,
  // and the sources are cleared.
  static void advance() {
    for (int n = 1; n <= NACTIVE_CONSTITUENTS; ++n) {
      const int v = ACTIVE_CONSTITUENT_LIST(n);
      for (int i = 1; i <= NSEGMENTS; ++i)
        for (int k = 1; k <= NLAYERS; ++k) {
          BOUNDARY_SOURCE_SINK(k, i, v) = 0.0;
          CONSTITUENT_CONCENTRATION_OLD(k, i, v) = CONSTITUENT_CONCENTRATION_NEW(k, i, v);
          CONSTITUENT_CONCENTRATION(k, i, v) = std::max(CONSTITUENT_CONCENTRATION_NEW(k, i, v), 0.0);
        }
    }
  }

  // A field of state variable v at all three levels.
  template <class F>
  static void fill(int v, F value) {
    for (int i = 1; i <= NSEGMENTS; ++i)
      for (int k = 1; k <= NLAYERS; ++k)
        CONSTITUENT_CONCENTRATION_OLD(k, i, v) = CONSTITUENT_CONCENTRATION_NEW(k, i, v) =
            CONSTITUENT_CONCENTRATION(k, i, v) = value(k, i);
  }

 private:
  static double mass(const Array<Real, 3>& c, const Array<Real, 2>& area, int v) {
    double m = 0.0;
    for (int jw = 1; jw <= NWATERBODIES; ++jw)
      for (int jb = FIRST_BRANCH(jw); jb <= LAST_BRANCH(jw); ++jb)
        for (int i = CUS(jb); i <= BRANCH_DOWN_SEGMENT(jb); ++i)
          for (int k = WATERBODY_SURFACE_LAYER(jw); k <= KBOT(i); ++k)
            m += c(k, i, v) * area(k, i) * SEGMENT_LENGTH(i);
    return m;
  }
  static DimensionTuple tuple(const BasinShape& s) {
    DimensionTuple d;
    d.waterbodies = s.waterbodies;
    d.branches = static_cast<int>(s.active.size());
    for (int n : s.active) d.segments += n + 2;
    d.layers = s.layers + 2;
    d.generic = s.generic;
    d.tributaries = s.tributaries;
    d.withdrawals = s.withdrawals;
    d.algal = s.algal;
    d.cbod = s.cbod;
    d.zooplankton = s.zooplankton;
    return d;
  }
  ModelArrays arrays_;
};

}  // namespace tv::testing
