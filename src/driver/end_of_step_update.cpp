// The end-of-step update of an accepted step. The state at the end of the step
// (surface depths Z in m, velocities U and W in m/s, eddy viscosities in m^2/s,
// temperatures in deg C, layer thicknesses, centre distances and cell areas in
// m and m^2) becomes the old time level and the saved copies from which a
// rejected attempt of the next step starts again; the exchanges at the head
// boundaries over the step are recorded (m^3, deg C m^3, g); model time (s,
// Julian days) and the calendar advance; and the next step (s) is taken as
// DLT_FRACTION of the stable step, grown by at most 10 % and kept between the
// minimum step and the largest step of the current interval.
#include "driver/end_of_step_update.h"

#include <algorithm>
#include <bit>
#include <cmath>
#include <cstdint>
#include <vector>

#include "common/calendar.h"
#include "common/column_work.h"
#include "common/control_scalars.h"
#include "common/dimensions.h"
#include "common/kinetic_options.h"
#include "common/model_arrays.h"
#include "common/named_views.h"
#include "common/option_flags.h"
#include "common/parallel_loop.h"
#include "common/run_scalars.h"
#include "common/run_state.h"
#include "common/text_io.h"
#include "driver/non_finite_state.h"
#include "setup/setup_phases.h"

namespace tv {

namespace {

template <class A, class B>
void copy_whole(const A& from, B& to) {
  std::copy(from.begin(), from.end(), to.begin());
}

// to := from x dlt, element by element over whole arrays of the same shape.
template <class A, class B>
void times_step(const A& from, B& to, double dlt) {
  auto t = to.begin();
  for (auto f = from.begin(); f != from.end(); ++f, ++t) *t = *f * dlt;
}

// What the previous update of this time loop left of the grid: the surface
// layer of each waterbody, the first active segment of each branch and the
// bottom layer of each segment. Below the surface layer the old-level
// geometry (thicknesses, cell and face areas, centre distances and their
// saved copies) then equals the new level's, and only a change of the grid
// (a layer or segment added or removed, a bottom moved) or the narrowing by
// plants, which rewrites the areas of every layer, can make them differ.
struct GridSeen {
  bool tracking = false;  // within a time loop
  bool seen = false;      // an update of this loop has copied every layer
  std::vector<int> kt, cus, kbot;
};
GridSeen grid_seen;

// Whether branch jb of waterbody jw may copy only the surface row of its
// geometry: the grid stands as the previous update of the loop left it.
bool surface_row_only(int jw, int jb) {
  const GridSeen& g = grid_seen;
  return g.tracking && g.seen && !MACROPHYTES_ON && !LAYER_CHANGED(jw) && g.kt[jw] == WATERBODY_SURFACE_LAYER(jw) &&
         g.cus[jb] == CUS(jb);
}

// 1 for an infinity or NaN (all exponent bits set), 0 for a finite number:
// integer work alone, so that a column's values are checked side by side
// without a branch and without raising a floating-point exception.
inline uint64_t non_finite_bit(double v) { return ((std::bit_cast<uint64_t>(v) >> 52 & 0x7ff) + 1) >> 11; }

// n rows of a column from one array into another; the surface row alone
// needs no call of the library's copy.
inline void copy_rows(const double* from, int n, double* to) {
  if (n == 1)
    *to = *from;
  else
    std::copy_n(from, n, to);
}

// Step 3.2: the surface-layer thickness at each downstream face of the branch,
// then the new level of every cell of the branch and its boundary segments
// becomes the old one and the saved copy. On the way, whether the surface,
// the velocities and the temperatures are all finite numbers.
bool close_branch(int jw, int jb) {
  const int kt = KT;
  const int iu = BRANCH_UP_SEGMENT(jb);
  const int id = BRANCH_DOWN_SEGMENT(jb);
  for (int i = iu - 1; i <= id; ++i)
    FACE_LAYER_THICKNESS(kt, i) = H1(kt, i) + (H1(kt, i + 1) - H1(kt, i)) /
                                                  (0.5 * (SEGMENT_LENGTH(i) + SEGMENT_LENGTH(i + 1))) * 0.5 *
                                                  SEGMENT_LENGTH(i);
  FACE_LAYER_THICKNESS(kt, id + 1) = H1(kt, id + 1);

  // Each column copies its own cells: the columns run side by side. The
  // cells of a column are contiguous, so each quantity is one run of values;
  // the geometry below the surface layer is copied only where the grid may
  // have changed since the previous update.
  const bool surface_only = surface_row_only(jw, jb);
  const bool tracking = grid_seen.tracking;
  const int first = CUS(jb) - 1, last = id + 1;
  auto column = [kt, surface_only, tracking](int i) {
    std::vector<int>& kbot_seen = grid_seen.kbot;
    const bool ok = std::isfinite(ELWS(i)) && std::isfinite(Z(i));
    const int n = KBOT(i) - kt + 1;
    if (n <= 0) return ok;
    const double* u = &U(kt, i);
    const double* w = &W(kt, i);
    const double* t1 = &T1(kt, i);
    uint64_t bad = 0;
    for (int k = 0; k < n; ++k) bad |= non_finite_bit(u[k]) | non_finite_bit(w[k]) | non_finite_bit(t1[k]);
    std::fill_n(&CELL_SOURCE_FLOW(kt, i), n, 0.0);
    std::fill_n(&HEAT_SOURCE(kt, i), n, 0.0);
    std::copy_n(u, n, &SU(kt, i));
    std::copy_n(w, n, &SAVED_W(kt, i));
    std::copy_n(t1, n, &T2(kt, i));
    std::copy_n(&VERTICAL_EDDY_VISCOSITY(kt, i), n, &SAVED_VERTICAL_EDDY_VISCOSITY(kt, i));
    // The geometry: the surface row, or every row where the column's bottom
    // moved or the branch's grid changed.
    const int rows = surface_only && kbot_seen[i] == KBOT(i) ? 1 : n;
    if (tracking) kbot_seen[i] = KBOT(i);
    copy_rows(&H1(kt, i), rows, &H2(kt, i));
    copy_rows(&CELL_AREA_NEW(kt, i), rows, &CELL_AREA(kt, i));
    copy_rows(&BHR(kt, i), rows, &FACE_AREA(kt, i));
    copy_rows(&LAYER_CENTRE_DISTANCE_NEW(kt, i), rows, &LAYER_CENTRE_DISTANCE(kt, i));
    copy_rows(&LAYER_CENTRE_DISTANCE(kt, i), rows, &SAVED_LAYER_CENTRE_DISTANCE(kt, i));
    copy_rows(&FACE_LAYER_THICKNESS(kt, i), rows, &SAVED_FACE_LAYER_THICKNESS(kt, i));
    return ok && bad == 0;
  };
  return ALL_SEGMENTS(first, last, COLUMN_CELLS(first, last), column);
}

// Step 4.2: the constituents of the branch move to the old level; the new
// concentrations that transport left negative count as 0 from now on, while
// the old level keeps them as computed. On the way, whether they and the
// epiphyton and sediment pools are all finite numbers. The clamps of the
// epiphyton and sediment pools give the same values however often they are
// repeated, so each cell takes them once (with at least one constituent).
bool close_branch_constituents(int jw, int jb) {
  const int kt = KT;
  const int nc = NACTIVE_CONSTITUENTS;
  if (nc <= 0) return true;
  const bool sediment = SEDIMENT_ON(jw);
  // Each column's cells alone, so the columns run side by side; each
  // quantity of a column is one run of contiguous values.
  auto column = [kt, jw, nc, sediment](int i) {
    const int n = KBOT(i) - kt + 1;
    if (n <= 0) return true;
    uint64_t bad = 0;
    for (int e = 1; e <= NEPIPHYTONGROUPS; ++e) {
      if (!EPIPHYTON_ON(jw, e)) continue;
      double* epi = &EPI(kt, i, e);
      for (int k = 0; k < n; ++k) {
        bad |= non_finite_bit(epi[k]);
        epi[k] = std::max(epi[k], 0.0);
      }
    }
    if (sediment) {
      double* sed = &SED(kt, i);
      double* sedp = &SEDP(kt, i);
      double* sedn = &SEDN(kt, i);
      double* sedc = &SEDC(kt, i);
      for (int k = 0; k < n; ++k) {
        bad |= non_finite_bit(sed[k]) | non_finite_bit(sedp[k]) | non_finite_bit(sedn[k]) | non_finite_bit(sedc[k]);
        sed[k] = std::max(sed[k], 0.0);
        sedp[k] = std::max(sedp[k], 0.0);
        sedn[k] = std::max(sedn[k], 0.0);
        sedc[k] = std::max(sedc[k], 0.0);
      }
    }
    for (int c = 1; c <= nc; ++c) {
      const int cn = ACTIVE_CONSTITUENT_LIST(c);
      const double* fresh = &CONSTITUENT_CONCENTRATION_NEW(kt, i, cn);
      double* source_sink = &BOUNDARY_SOURCE_SINK(kt, i, cn);
      double* old = &CONSTITUENT_CONCENTRATION_OLD(kt, i, cn);
      double* current = &CONSTITUENT_CONCENTRATION(kt, i, cn);
      for (int k = 0; k < n; ++k) bad |= non_finite_bit(fresh[k]);
      std::fill_n(source_sink, n, 0.0);
      std::copy_n(fresh, n, old);
      for (int k = 0; k < n; ++k) current[k] = std::max(fresh[k], 0.0);
    }
    return bad == 0;
  };
  const int first = BRANCH_UP_SEGMENT(jb) - 1, last = BRANCH_DOWN_SEGMENT(jb) + 1;
  return ALL_SEGMENTS(first, last, COLUMN_CELLS(first, last), column);
}

// Step 5: the macrophyte copies from which a rejected attempt starts again,
// and whether the plants are all finite numbers.
bool save_macrophytes() {
  bool finite = true;
  for (int jw = 1; jw <= NWATERBODIES; ++jw) {
    const int kt = WATERBODY_SURFACE_LAYER(jw);
    for (int m = 1; m <= NMACROPHYTEGROUPS; ++m) {
      if (!MACROPHYTE_GROUP_ON(jw, m)) continue;
      for (int jb = FIRST_BRANCH(jw); jb <= LAST_BRANCH(jw); ++jb)
        for (int i = BRANCH_UP_SEGMENT(jb); i <= BRANCH_DOWN_SEGMENT(jb); ++i)
          for (int k = kt; k <= KBOT(i); ++k) {
            finite &= std::isfinite(MAC(k, i, m));
            MACROPHYTE_CONCENTRATION_SAVED(k, i, m) = MAC(k, i, m);
            for (int j = 1; j <= NLAYERS; ++j) {
              MACROPHYTE_COLUMN_CONCENTRATION_SAVED(j, k, i, m) = MACROPHYTE_COLUMN_CONCENTRATION(j, k, i, m);
              MACROPHYTE_COLUMN_MASS_SAVED(j, k, i, m) = MACROPHYTE_COLUMN_MASS(j, k, i, m);
            }
          }
    }
  }
  return finite;
}

}  // namespace

// The vertical weights of the third-order transport scheme, rows first..last,
// from the centre distances of the waterbody's last segment. A row with a zero
// distance (row NLAYERS below a layer without height) has no curvature and
// gets weights 0; no face reads it.
void ultimate_vertical_weight_rows(int jw, int first, int last) {
  const int il = BRANCH_DOWN_SEGMENT(LAST_BRANCH(jw));
  for (int k = first; k <= last; ++k) {
    const double d1 = LAYER_CENTRE_DISTANCE(k - 1, il);
    const double d2 = LAYER_CENTRE_DISTANCE(k, il);
    const double h = LAYER_HEIGHT(k, jw);
    if (d1 > 0.0 && d2 > 0.0) {
      VERTICAL_SPACING_RATIO(k, jw) = d1 / d2;
      VERTICAL_CURVATURE_WEIGHT_ABOVE(k, jw) = 2.0 * h * h / (d1 + d2) / d1;
      VERTICAL_CURVATURE_WEIGHT_CENTRE(k, jw) = -2.0 * h * h / (d1 * d2);
      VERTICAL_CURVATURE_WEIGHT_BELOW(k, jw) = 2.0 * h * h / (d1 + d2) / d2;
    } else {
      VERTICAL_SPACING_RATIO(k, jw) = 0.0;
      VERTICAL_CURVATURE_WEIGHT_ABOVE(k, jw) = 0.0;
      VERTICAL_CURVATURE_WEIGHT_CENTRE(k, jw) = 0.0;
      VERTICAL_CURVATURE_WEIGHT_BELOW(k, jw) = 0.0;
    }
  }
}

// Step 6: the rows of the surface layer and the one below, or every row down
// to NLAYERS after a layer change.
void ultimate_vertical_weights(int jw) {
  const int ktw = WATERBODY_SURFACE_LAYER(jw);
  ultimate_vertical_weight_rows(jw, ktw, LAYER_CHANGED(jw) ? NLAYERS : std::min(ktw + 1, NLAYERS));
}

void OLD_LEVEL_GEOMETRY_TRACKING(bool on) {
  grid_seen = GridSeen{};
  if (!on) return;
  grid_seen.tracking = true;
  grid_seen.kt.assign(static_cast<std::size_t>(NWATERBODIES) + 1, 0);
  grid_seen.cus.assign(static_cast<std::size_t>(NBRANCHES) + 1, 0);
  grid_seen.kbot.assign(static_cast<std::size_t>(NSEGMENTS) + 2, 0);
}

void END_OF_STEP_UPDATE() {
  bool finite = true;
  // 1. Saved copies of the surface.
  copy_whole(Z, SZ);
  copy_whole(ELWS, SAVED_ELWS);
  copy_whole(KTI, SAVED_SEGMENT_SURFACE_LAYER);
  copy_whole(SURFACE_LAYER_MEAN_WIDTH, SAVED_SURFACE_LAYER_MEAN_WIDTH);

  // 2. Volume and heat through the head boundaries over the step.
  times_step(UPSTREAM_HEAD_FLOW, UPSTREAM_HEAD_STEP_VOLUME, DLT);
  times_step(DOWNSTREAM_HEAD_FLOW, DOWNSTREAM_HEAD_STEP_VOLUME, DLT);
  times_step(UPSTREAM_HEAD_HEAT_FLUX, UPSTREAM_HEAD_STEP_HEAT, DLT);
  times_step(DOWNSTREAM_HEAD_HEAT_FLUX, DOWNSTREAM_HEAD_STEP_HEAT, DLT);

  // 3. Surface elevation of each waterbody, then the new level of its branches
  // becomes the old one.
  for (int jw = 1; jw <= NWATERBODIES; ++jw) {
    JW = jw;
    KT = WATERBODY_SURFACE_LAYER(jw);
    ELKT(jw) = ELWS(BRANCH_DOWN_SEGMENT(FIRST_BRANCH(jw)));
    for (int jb = FIRST_BRANCH(jw); jb <= LAST_BRANCH(jw); ++jb) {
      BRANCH_INDEX = jb;
      finite &= close_branch(jw, jb);
    }
  }
  if (grid_seen.tracking) {
    for (int jw = 1; jw <= NWATERBODIES; ++jw) grid_seen.kt[jw] = WATERBODY_SURFACE_LAYER(jw);
    for (int jb = 1; jb <= NBRANCHES; ++jb) grid_seen.cus[jb] = CUS(jb);
    grid_seen.seen = true;
  }
  // A state that is not a number ends the run before it reaches any output.
  if (!finite) {
    REPORT_NON_FINITE_STATE();
    return;
  }

  // 4. Constituents: head-boundary masses over the step and the new level.
  if (CONSTITUENTS_ON) {
    times_step(UPSTREAM_HEAD_CONSTITUENT_FLUX, UPSTREAM_HEAD_STEP_MASS, DLT);
    times_step(DOWNSTREAM_HEAD_CONSTITUENT_FLUX, DOWNSTREAM_HEAD_STEP_MASS, DLT);
    for (int jw = 1; jw <= NWATERBODIES; ++jw) {
      JW = jw;
      KT = WATERBODY_SURFACE_LAYER(jw);
      for (int jb = FIRST_BRANCH(jw); jb <= LAST_BRANCH(jw); ++jb) finite &= close_branch_constituents(jw, jb);
    }
    if (!finite) {
      REPORT_NON_FINITE_STATE();
      return;
    }
  }

  // 5. Macrophytes.
  if (!save_macrophytes()) {
    REPORT_NON_FINITE_STATE();
    return;
  }

  // 6. Vertical transport weights.
  for (int jw = 1; jw <= NWATERBODIES; ++jw)
    if (ULTIMATE(jw)) ultimate_vertical_weights(jw);

  // 7. Time advance.
  NIT = NIT + 1;
  ELAPSED_SECONDS = ELAPSED_SECONDS + DLT;
  for (int jw = 1; jw <= NWATERBODIES; ++jw) KINETIC_FLUX_INTERVAL(jw) += DLT;
  JDAY = ELAPSED_SECONDS / 86400.0;
  ELTMJD = JDAY - START_DAY;
  END_OF_RUN = JDAY >= END_DAY;

  // 8. The next step: a fraction of the stable step, at least the minimum,
  // grown by at most 10 % over the reference step.
  DLT = std::max(DLT_MINIMUM, DLT_FRACTION(DLT_INTERVAL) * DLT_STABLE);
  DLT = std::min(DLT, 1.1 * DLT_PREVIOUS);

  // 9-10. Step statistics.
  DLTAV = (ELAPSED_SECONDS - START_DAY * 86400.0) / NIT;
  if (DLT < MINDLT) {
    MINDLT = DLT;
    JDMIN = JDAY;
  }

  // 11. At most one interval of the schedule is passed per step, and only to
  // an interval that the control file gives.
  if (DLT_INTERVAL < DLT_DATE_COUNT && JDAY >= DLT_DATE(DLT_INTERVAL + 1)) DLT_INTERVAL = DLT_INTERVAL + 1;

  // 12-13. The largest step of the interval now current, and the stable step
  // that the next step's attempts start from.
  if (DLT > DLT_MAXIMUM(DLT_INTERVAL)) DLT = DLT_MAXIMUM(DLT_INTERVAL);
  DLT_STABLE = DLT_MAXIMUM(DLT_INTERVAL) / DLT_FRACTION(DLT_INTERVAL);

  // 14. Calendar: one day per step once the whole day has been reached, so a
  // step longer than a day delays the count but never freezes it.
  if (static_cast<int64_t>(std::trunc(JDAY)) >= NEXT_WHOLE_DAY) {
    DAY_OF_YEAR = DAY_OF_YEAR + 1;
    NEXT_WHOLE_DAY = NEXT_WHOLE_DAY + 1;
  }

  // 15. Winter from day 301 to the end of the year, not from 1 January to
  // day 39; the days between keep the season they had.
  if (DAY_OF_YEAR > 300) WINTER_SEASON = true;
  if (DAY_OF_YEAR < 40) WINTER_SEASON = false;

  // 16. The date, and the day of the month as the vector plot prints it.
  GREGORIAN_DATE();
  GDAY_TEXT = edit_I(GDAY, 3);

  // 17. Whether the kinetic rates are computed in the next step.
  KINETICS_DUE = NIT % KINETICS_INTERVAL == 0;
}

}  // namespace tv
