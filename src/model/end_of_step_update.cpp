// The end-of-step update of an accepted step. The state at the end of the step
// (surface depths Z in m, velocities U and W in m/s, eddy viscosities in m^2/s,
// temperatures in deg C, layer thicknesses, centre distances and cell areas in
// m and m^2) becomes the old time level and the saved copies from which a
// rejected attempt of the next step starts again; the exchanges at the head
// boundaries over the step are recorded (m^3, deg C m^3, g); model time (s,
// Julian days) and the calendar advance; and the next step (s) is taken as
// DLT_FRACTION of the stable step, grown by at most 10 % and kept between the
// minimum step and the largest step of the current interval.
#include "model/end_of_step_update.h"

#include <algorithm>
#include <cmath>
#include <cstdint>

#include "common/calendar.h"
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
#include "model/column_work.h"
#include "model/non_finite_state.h"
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

// Step 3.2: the surface-layer thickness at each downstream face of the branch,
// then the new level of every cell of the branch and its boundary segments
// becomes the old one and the saved copy. On the way, whether the surface,
// the velocities and the temperatures are all finite numbers.
bool close_branch(int jb) {
  const int kt = KT;
  const int iu = BRANCH_UP_SEGMENT(jb);
  const int id = BRANCH_DOWN_SEGMENT(jb);
  for (int i = iu - 1; i <= id; ++i)
    FACE_LAYER_THICKNESS(kt, i) = H1(kt, i) + (H1(kt, i + 1) - H1(kt, i)) /
                                                  (0.5 * (SEGMENT_LENGTH(i) + SEGMENT_LENGTH(i + 1))) * 0.5 *
                                                  SEGMENT_LENGTH(i);
  FACE_LAYER_THICKNESS(kt, id + 1) = H1(kt, id + 1);

  // Each column copies its own cells: the columns run side by side.
  const int first = CUS(jb) - 1, last = id + 1;
  auto column = [kt](int i) {
    bool ok = std::isfinite(ELWS(i)) && std::isfinite(Z(i));
    for (int k = kt; k <= KBOT(i); ++k) {
      ok = ok && std::isfinite(U(k, i)) && std::isfinite(W(k, i)) && std::isfinite(T1(k, i));
      CELL_SOURCE_FLOW(k, i) = 0.0;
      HEAT_SOURCE(k, i) = 0.0;
      SU(k, i) = U(k, i);
      SAVED_W(k, i) = W(k, i);
      T2(k, i) = T1(k, i);
      SAVED_VERTICAL_EDDY_VISCOSITY(k, i) = VERTICAL_EDDY_VISCOSITY(k, i);
      H2(k, i) = H1(k, i);
      CELL_AREA(k, i) = CELL_AREA_NEW(k, i);
      FACE_AREA(k, i) = BHR(k, i);
      LAYER_CENTRE_DISTANCE(k, i) = LAYER_CENTRE_DISTANCE_NEW(k, i);
      SAVED_LAYER_CENTRE_DISTANCE(k, i) = LAYER_CENTRE_DISTANCE(k, i);
      SAVED_FACE_LAYER_THICKNESS(k, i) = FACE_LAYER_THICKNESS(k, i);
    }
    return ok;
  };
  return ALL_SEGMENTS(first, last, COLUMN_CELLS(first, last), column);
}

// Step 4.2: the constituents of the branch move to the old level; the new
// concentrations that transport left negative count as 0 from now on, while
// the old level keeps them as computed. On the way, whether they and the
// epiphyton and sediment pools are all finite numbers.
bool close_branch_constituents(int jw, int jb) {
  const int kt = KT;
  // Each column's cells alone, so the columns run side by side.
  auto column = [kt, jw](int i) {
    bool ok = true;
    for (int n = 1; n <= NACTIVE_CONSTITUENTS; ++n) {
      const int cn = ACTIVE_CONSTITUENT_LIST(n);
      for (int k = kt; k <= KBOT(i); ++k) {
        for (int e = 1; e <= NEPIPHYTONGROUPS; ++e)
          if (EPIPHYTON_ON(jw, e)) {
            ok = ok && std::isfinite(EPI(k, i, e));
            EPI(k, i, e) = std::max(EPI(k, i, e), 0.0);
          }
        if (SEDIMENT_ON(jw)) {
          ok = ok && std::isfinite(SED(k, i)) && std::isfinite(SEDP(k, i)) && std::isfinite(SEDN(k, i)) &&
               std::isfinite(SEDC(k, i));
          SED(k, i) = std::max(SED(k, i), 0.0);
          SEDP(k, i) = std::max(SEDP(k, i), 0.0);
          SEDN(k, i) = std::max(SEDN(k, i), 0.0);
          SEDC(k, i) = std::max(SEDC(k, i), 0.0);
        }
        ok = ok && std::isfinite(CONSTITUENT_CONCENTRATION_NEW(k, i, cn));
        BOUNDARY_SOURCE_SINK(k, i, cn) = 0.0;
        CONSTITUENT_CONCENTRATION_OLD(k, i, cn) = CONSTITUENT_CONCENTRATION_NEW(k, i, cn);
        CONSTITUENT_CONCENTRATION(k, i, cn) = std::max(CONSTITUENT_CONCENTRATION_NEW(k, i, cn), 0.0);
      }
    }
    return ok;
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
      finite &= close_branch(jb);
    }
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
