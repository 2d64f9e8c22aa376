// The decision on an attempt. Every active cell gets the largest step (s) that
// the explicit parts of the scheme stand: the time for its throughflow (m^3/s,
// through its four faces, its change of volume and its sources) to empty its
// volume, shortened by the internal-wave celerity (m/s) and by the horizontal
// and vertical mixing rates (1/s). A step longer than the smallest of them is
// cut to DLT_FRACTION of it and redone from the state saved at the start of
// the step; a surface layer without thickness forces the minimum step, and at
// the minimum step it ends the run. After acceptance the depths of the layer
// bottoms and centres below the surface (m) follow the new thicknesses.
#include "hydrodynamics/time_step_control.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <string>

#include <omp.h>

#include "common/column_work.h"
#include "common/constants.h"
#include "common/control_scalars.h"
#include "common/dimensions.h"
#include "common/errors.h"
#include "common/model_arrays.h"
#include "common/named_views.h"
#include "common/option_flags.h"
#include "common/parallel_loop.h"
#include "common/run_scalars.h"
#include "common/run_state.h"
#include "common/text_io.h"
#include "structures/pipe_flow.h"

namespace tv {

namespace {

std::string F3(double v) { return edit_F(v, 0, 3); }
std::string I0(int64_t v) { return edit_I(v, 0); }

template <class A, class B>
void copy_whole(const A& from, B& to) {
  std::copy(from.begin(), from.end(), to.begin());
}

enum class SurfaceTest { thick, cut_to_minimum, fatal };

// A: a surface layer that the attempt left without thickness (0 counts as
// negative: nothing can divide by it). Above the minimum step the attempt is
// redone at the minimum; at the minimum step the run cannot go on.
SurfaceTest negative_surface_layer(int jb) {
  const int iu = CUS(jb);
  const int id = BRANCH_DOWN_SEGMENT(jb);
  for (int i = iu; i <= id; ++i) {
    if (H1(KT, i) > 0.0) continue;
    write_warning("Computational warning at Julian day = " + F3(JDAY) + " at segment " + I0(i));
    write_warning("timestep = " + F3(DLT) + " water surface deviation [Z] = " + F3(Z(i)) +
                  " m  layer thickness = " + F3(H1(KT, i)) + " m");
    if (DLT > DLT_MINIMUM) {
      write_warning("Negative surface layer thickness in segment " + I0(i));
      write_warning("  time step reduced to " + F3(DLT_MINIMUM) + " s on day " + F3(JDAY) + " at iteration " +
                    I0(NIT));
      DLT_STABLE = DLT_MINIMUM;
      return SurfaceTest::cut_to_minimum;
    }
    std::string reason = "Unstable water surface elevation on day " + F3(JDAY) + "\n";
    reason += "negative surface layer thickness using minimum timestep at iteration " + I0(NIT) + "\n";
    reason += "Segment, Surface layer thickness, m";
    for (int j = std::max(iu, i - 2); j <= std::min(id, i + 2); ++j)
      reason += "\n     " + edit_I(j, 3) + std::string(12, ' ') + edit_F(H1(KT, j), 10, 2);
    model_error(reason);
    return SurfaceTest::fatal;
  }
  return SurfaceTest::thick;
}

// The smallest stable step (s) of some columns and its first cell, k = 0
// while no cell has given one below +infinity.
struct SmallestStep {
  double tau = std::numeric_limits<double>::infinity();
  int k = 0, i = 0;
};

// Teams larger than this keep the decision on the calling thread.
constexpr int MOST_THREADS_OF_DECISION = 256;

// The throughflow of every cell of column i; the smallest step of its cells
// enters `best` when it is below best's. The parameters are copies, held in
// registers: a store of a throughflow cannot change them.
void column_steps(int i, int kt, bool mixing, bool celerity, bool vertical, double dlt, double hmax,
                  SmallestStep& best) {
  const double dx = SEGMENT_LENGTH(i);
  double h = 0.0;
  if (mixing) h = 2.0 * hmax / (dx * dx);
  double cw = 0.0;
  if (celerity)
    cw = std::sqrt(std::fabs(RHO(KBOT(i), i) - RHO(kt, i)) / 1000.0 * GRAVITY *
                   LAYER_BOTTOM_DEPTH(SEGMENT_ORIGINAL_BOTTOM_LAYER(i), i) * 0.5);
  const int n = KBOT(i) - kt + 1;
  if (n <= 0) return;
  // The column's cells are contiguous: row k of each quantity is entry
  // k - kt of its run (the faces above the cells start one row higher).
  const double* u = &U(kt, i);
  const double* u_up = &U(kt, i - 1);
  const double* face = &BHR(kt, i);
  const double* face_up = &BHR(kt, i - 1);
  const double* w = &W(kt - 1, i);
  const double* floor = &LAYER_BOTTOM_WIDTH(kt - 1, i);
  const double* area = &CELL_AREA(kt, i);
  const double* area_new = &CELL_AREA_NEW(kt, i);
  const double* source = &CELL_SOURCE_FLOW(kt, i);
  const double* viscosity = &VERTICAL_EDDY_VISCOSITY(kt, i);
  const double* thickness = &H1(kt, i);
  double* throughflow = &CELL_THROUGHFLOW(kt, i);
  SmallestStep smallest = best;  // a local copy, which no store can reach
  for (int j = 0; j < n; ++j) {
    double v = 0.0;
    if (vertical) v = 2.0 * viscosity[j] / (thickness[j] * thickness[j]);
    // Below the surface a cell keeps its area over the step: its change of
    // volume is a zero there (of the sign of dx, as the product gives it),
    // which needs no division by the step.
    const double change =
        area[j] == area_new[j] && std::isfinite(area[j]) ? dx * 0.0 : dx * std::fabs(area[j] - area_new[j]) / dlt;
    throughflow[j] = 0.5 * (std::fabs(u[j]) * face[j] + std::fabs(u_up[j]) * face_up[j] +
                            dx * (std::fabs(w[j + 1]) * floor[j + 1] + std::fabs(w[j]) * floor[j]) + change +
                            std::fabs(source[j]));
    const double tau = 1.0 / ((throughflow[j] / area_new[j] + cw) / dx + h + v + 1.0e-20);
    if (tau < smallest.tau) {
      smallest.tau = tau;
      smallest.k = kt + j;
      smallest.i = i;
    }
  }
  best = smallest;
}

// B: the stable step of every active cell of the branch; DLT_STABLE keeps the
// smallest, KLOC/ILOC its cell, and KMIN/IMIN the cell that last took the step
// below the smallest of the run. The columns' throughflows and steps are
// their own, so a team shares them in contiguous blocks, each thread keeping
// the first cell of its smallest step; the blocks, taken in their order, then
// give the cell that a scan of every cell in order finds. That scan lowers
// the running smallest step at cells whose steps fall, the last of them the
// first cell of the smallest step of all; whether that cell takes the step
// below the smallest of the run is decided by the smallest step alone, so
// KMIN/IMIN name it exactly when fraction x DLT_STABLE < MINDLT.
void stable_steps(int jb) {
  const int jw = JW;
  const double fraction = DLT_FRACTION(DLT_INTERVAL);
  const bool mixing = VISCOSITY_LIMIT_ON(jw);
  const bool celerity = CELERITY_LIMIT_ON(jw);
  const bool vertical = mixing && !IMPLICIT_VERTICAL_VISCOSITY(jw);
  const int kt = KT;
  const double dlt = DLT;
  const double hmax = mixing ? std::max(HORIZONTAL_EDDY_VISCOSITY(jw), HORIZONTAL_EDDY_DIFFUSIVITY(jw)) : 0.0;

  const int first = CUS(jb), last = BRANCH_DOWN_SEGMENT(jb);
  SmallestStep blocks[MOST_THREADS_OF_DECISION];
  int nblocks = 1;
  const long cells = omp_get_max_threads() <= MOST_THREADS_OF_DECISION ? COLUMN_CELLS(first, last) : 0;
  RUN_PHASE(cells, [&] {
    SmallestStep best;
    FOR_EACH_SEGMENT_IN_PHASE(first, last, cells,
                              [&](int i) { column_steps(i, kt, mixing, celerity, vertical, dlt, hmax, best); });
    const int t = omp_get_thread_num();
    blocks[t] = best;
    if (t == 0) nblocks = omp_get_num_threads();
  });

  // The blocks in their order, as the scan of every cell meets them.
  double stable = DLT_STABLE;
  for (int t = 0; t < nblocks; ++t) {
    const SmallestStep& b = blocks[t];
    if (b.k != 0 && b.tau < stable) {
      KLOC = b.k;
      ILOC = b.i;
      stable = b.tau;
      if (fraction * stable < MINDLT) {
        KMIN = b.k;
        IMIN = b.i;
      }
    }
  }
  DLT_STABLE = stable;
}

// Loop 3 over every waterbody and branch. False when the run must end.
bool loop_3() {
  for (int jw = 1; jw <= NWATERBODIES; ++jw) {
    JW = jw;
    KT = WATERBODY_SURFACE_LAYER(jw);
    for (int jb = FIRST_BRANCH(jw); jb <= LAST_BRANCH(jw); ++jb) {
      BRANCH_INDEX = jb;
      switch (negative_surface_layer(jb)) {
        case SurfaceTest::fatal: return false;
        case SurfaceTest::cut_to_minimum: return true;  // straight to the decision
        case SurfaceTest::thick: break;
      }
      stable_steps(jb);
    }
  }
  return true;
}

}  // namespace

StepDecision TIME_STEP_DECISION() {
  if (!loop_3()) return StepDecision::fatal;

  // Accept a step within the stable step, and any step at the minimum.
  if (DLT <= DLT_STABLE || DLT <= DLT_MINIMUM) return StepDecision::accepted;

  // Reject: cut the step below the stable step that rejected it.
  DLT = DLT_FRACTION(DLT_INTERVAL) * DLT_STABLE;
  if (DLT <= DLT_MINIMUM) {
    write_warning("Computational warning at Julian day = " + F3(JDAY));
    write_warning(" timestep = " + F3(DLT) + " sec");
    DLT = DLT_MINIMUM;
  }
  NV = NV + 1;
  RESTORE_SAVED_STATE();
  return StepDecision::rejected;
}

void RESTORE_SAVED_STATE() {
  // 1-8. The fields and the surface layers of the start of the step.
  copy_whole(SZ, Z);
  copy_whole(SU, U);
  copy_whole(SAVED_W, W);
  copy_whole(SAVED_VERTICAL_EDDY_VISCOSITY, VERTICAL_EDDY_VISCOSITY);
  copy_whole(SAVED_LAYER_CENTRE_DISTANCE, LAYER_CENTRE_DISTANCE);
  copy_whole(SAVED_FACE_LAYER_THICKNESS, FACE_LAYER_THICKNESS);
  copy_whole(SAVED_SEGMENT_SURFACE_LAYER, KTI);
  copy_whole(SAVED_SURFACE_LAYER_MEAN_WIDTH, SURFACE_LAYER_MEAN_WIDTH);
  // The levels of the start of the step: the structures, pumps and head
  // flows of the new attempt read ELWS before its surface solve writes it, and
  // must not see the rejected attempt's surface.
  copy_whole(SAVED_ELWS, ELWS);
  // 9-10. The sources and the friction are placed again by the new attempt.
  CELL_SOURCE_FLOW.fill(0.0);
  BOTTOM_FRICTION_TERM.fill(0.0);
  // 11. The cut step is the reference of the growth limit.
  DLT_PREVIOUS = DLT;
  // 12. Surface-cell volumes and widths of the start of the step, over each
  // branch's whole extent with its boundary segments.
  for (int jw = 1; jw <= NWATERBODIES; ++jw) {
    const int ktw = WATERBODY_SURFACE_LAYER(jw);
    for (int jb = FIRST_BRANCH(jw); jb <= LAST_BRANCH(jw); ++jb)
      for (int i = BRANCH_UP_SEGMENT(jb) - 1; i <= BRANCH_DOWN_SEGMENT(jb) + 1; ++i) {
        CELL_VOLUME(ktw, i) = CELL_AREA(ktw, i) * SEGMENT_LENGTH(i);
        CELL_WIDTH(ktw, i) = BATHYMETRY_WIDTH(KTI(i), i);
      }
  }
  // 13. The stable step starts again from the interval's largest step.
  DLT_STABLE = DLT_MAXIMUM(DLT_INTERVAL) / DLT_FRACTION(DLT_INTERVAL);
  // 14. The pipes start again from their state at the start of the attempt.
  if (PIPES_PRESENT) {
    copy_whole(PIPE_NODE_DEPTH_SAVED, PIPE_NODE_DEPTH);
    copy_whole(PIPE_NODE_VELOCITY_SAVED, PIPE_NODE_VELOCITY);
    copy_whole(PIPE_NODE_VELOCITY_OLD_SAVED, PIPE_NODE_VELOCITY_OLD);
    copy_whole(PIPE_NODE_DEPTH_OLD_SAVED, PIPE_NODE_DEPTH_OLD);
    copy_whole(PIPE_TIME_STEP_SAVED, PIPE_TIME_STEP);
    copy_whole(PIPE_PREVIOUS_FLOW_SAVED, PIPE_PREVIOUS_FLOW);
    // The pipe unit's own flags and speeds too: a pipe first solved in the
    // rejected attempt must start the new one unsolved, as it did then.
    RESTORE_PIPE_UNIT_STATE();
  }
  // 15. The macrophytes of the start of the step.
  for (int jw = 1; jw <= NWATERBODIES; ++jw)
    for (int m = 1; m <= NMACROPHYTEGROUPS; ++m) {
      if (!MACROPHYTE_GROUP_ON(jw, m)) continue;
      const int kt = WATERBODY_SURFACE_LAYER(jw);
      for (int jb = FIRST_BRANCH(jw); jb <= LAST_BRANCH(jw); ++jb)
        for (int i = CUS(jb); i <= BRANCH_DOWN_SEGMENT(jb); ++i) {
          const int j0 = MACROPHYTE_COLUMN_AT_SURFACE(i) ? KTI(i) : KTI(i) + 1;
          for (int k = kt; k <= KBOT(i); ++k) {
            MAC(k, i, m) = MACROPHYTE_CONCENTRATION_SAVED(k, i, m);
            for (int j = j0; j <= KBOT(i); ++j) {
              MACROPHYTE_COLUMN_CONCENTRATION(j, k, i, m) = MACROPHYTE_COLUMN_CONCENTRATION_SAVED(j, k, i, m);
              MACROPHYTE_COLUMN_MASS(j, k, i, m) = MACROPHYTE_COLUMN_MASS_SAVED(j, k, i, m);
            }
          }
        }
    }
}

void layer_depths_below_surface() {
  for (int jw = 1; jw <= NWATERBODIES; ++jw) {
    const int ktw = WATERBODY_SURFACE_LAYER(jw);
    const int nl = NLAYERS;
    // Each column's depths are its own: the columns run side by side, each
    // one run of contiguous values from the surface layer down.
    auto column = [ktw, nl](int i) {
      const double* h1 = &H1(ktw, i);
      double* bottom = &LAYER_BOTTOM_DEPTH(ktw, i);
      double* centre = &LAYER_CENTRE_DEPTH(ktw, i);
      const int kb = SEGMENT_ORIGINAL_BOTTOM_LAYER(i);
      double h = h1[0];
      if (KBOT(i) > kb) {
        const double d = LAYER_TOP_ELEVATION(kb + 1, i) - LAYER_TOP_ELEVATION(KBOT(i) + 1, i);
        if (h1[0] - d > 0.0) h = h1[0] - d;
      }
      bottom[0] = h;
      centre[0] = 0.5 * h;
      for (int j = 1; j <= nl - ktw; ++j) {
        bottom[j] = bottom[j - 1] + h1[j];
        centre[j] = centre[j - 1] + 0.5 * (h1[j - 1] + h1[j]);
      }
    };
    for (int jb = FIRST_BRANCH(jw); jb <= LAST_BRANCH(jw); ++jb) {
      const int first = CUS(jb) - 1, last = BRANCH_DOWN_SEGMENT(jb);
      FOR_EACH_SEGMENT(first, last, static_cast<long>(std::max(0, last - first + 1)) * (nl - ktw + 1), column);
    }
  }
}

void ACCEPT_STEP() {
  // 1. The cell that last limited the step below the run's smallest.
  TIME_STEP_LIMIT_COUNT(KMIN, IMIN) = TIME_STEP_LIMIT_COUNT(KMIN, IMIN) + 1.0;

  // 2. Depths of the layer bottoms and centres below the surface.
  layer_depths_below_surface();
}

}  // namespace tv
