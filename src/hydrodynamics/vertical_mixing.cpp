// Vertical eddy viscosity and diffusivity of the faces of a branch (m^2/s):
// the closure of every face, the floor at a face of at most two common layers
// in a deeper segment, the centre-to-face average of a k-epsilon closure, no
// viscous exchange through barriers, the diffusivity that heat and
// constituents use (averaged onto the segment, 1.4e-7 below the face's
// common layers), its copy capped at 0.01 for the transport weights, and
// 1000 m^2/s wherever denser water lies over lighter.
#include "hydrodynamics/vertical_mixing.h"

#include <algorithm>

#include "common/column_work.h"
#include "common/model_arrays.h"
#include "common/named_views.h"
#include "common/option_flags.h"
#include "common/parallel_loop.h"
#include "common/run_state.h"
#include "hydrodynamics/boundary_columns.h"
#include "hydrodynamics/eddy_viscosity.h"
#include "hydrodynamics/keps_closure.h"

namespace tv {

namespace {

// A face of at most two common layers in a deeper segment gets the molecular
// values at its bottom interface.
void shallow_face_floor(int32_t i, int32_t kt) {
  const int32_t fbl = FACE_BOTTOM_LAYER(i);
  if (fbl <= kt + 1 && KBOT(i) > fbl) {
    VERTICAL_EDDY_VISCOSITY(fbl, i) = 1.4e-6;
    VERTICAL_MIXING_DIFFUSIVITY(fbl, i) = 1.4e-7;
  }
}

}  // namespace

void ALGEBRAIC_FACE_MIXING(int32_t i, MixingClosure closure) {
  ALGEBRAIC_EDDY_VISCOSITY(i, closure);
  shallow_face_floor(i, KT);
}

void TRANSPORT_DIFFUSIVITY_COLUMN(int32_t i) {
  for (int32_t k = KT; k <= KBOT(i) - 1; ++k) {
    TRANSPORT_VERTICAL_DIFFUSIVITY(k, i) = std::min(0.01, VERTICAL_MIXING_DIFFUSIVITY(k, i));
    if (RHO(k, i) > RHO(k + 1, i)) VERTICAL_MIXING_DIFFUSIVITY(k, i) = 1000.0;
  }
}

void VERTICAL_MIXING(bool keps_closure) {
  VERTICAL_MIXING_OF_FACES(keps_closure, false);
  const int32_t f = LOOP_FIRST_SEGMENT;
  const int32_t l = LOOP_LAST_SEGMENT;
  FOR_EACH_SEGMENT_IN_PHASE(f, l, COLUMN_CELLS(f, l), TRANSPORT_DIFFUSIVITY_COLUMN);
}

void VERTICAL_MIXING_OF_FACES(bool keps_closure, bool algebraic_faces_done) {
  const int32_t w = JW;
  const int32_t b = BRANCH_INDEX;
  const int32_t f = LOOP_FIRST_SEGMENT;
  const int32_t l = LOOP_LAST_SEGMENT;
  const int32_t kt = KT;

  // A k-epsilon closure works from the first segment; the head face before it
  // keeps the molecular values. A k-epsilon closure reads the range before
  // its faces; an algebraic closure reads none of it, which is then written
  // with the barriers below, saving the team a wait.
  const int32_t first = keps_closure && UPSTREAM_HEAD_BOUNDARY(b) ? CUS(b) : f;
  auto closure_range = [&] {
    if (first != f)
      for (K = KT; K <= KBOT(first - 1) - 1; ++K) {
        VERTICAL_EDDY_VISCOSITY(K, first - 1) = 1.4e-6;
        VERTICAL_MIXING_DIFFUSIVITY(K, first - 1) = 1.4e-7;
      }
    TKE_UPSTREAM_SEGMENT(w) = first;
    TKE_DOWNSTREAM_SEGMENT(w) = l;
  };
  if (keps_closure) SERIAL_IN_PHASE(closure_range);

  // The closure of every face; a face of at most two common layers in a
  // deeper segment gets the molecular values at its bottom interface. An
  // algebraic closure, and the k-epsilon closure without wall function, work
  // on each face's column alone, so the faces run side by side (the plain
  // k-epsilon closure not under macrophytes, whose friction works in one
  // shared array); the wall function's closure reads the column upstream as
  // this step left it and goes face by face in order.
  if (keps_closure && CLOSURE_KIND(w) == "     TKE" && !MACROPHYTES_ON) {
    FOR_EACH_SEGMENT_IN_PHASE(first, l - 1, COLUMN_CELLS(first, l - 1), [&](int i) {
      KEPS_CLOSURE(i);
      shallow_face_floor(i, kt);
    });
  } else if (keps_closure) {
    SERIAL_IN_PHASE([&] {
      for (I = first; I <= l - 1; ++I) {
        EDDY_VISCOSITY();
        shallow_face_floor(I, kt);
      }
    });
  } else if (!algebraic_faces_done) {
    const MixingClosure closure = MIXING_CLOSURE_OF(w);
    FOR_EACH_SEGMENT_IN_PHASE(first, l - 1, COLUMN_CELLS(first, l - 1),
                              [closure](int i) { ALGEBRAIC_FACE_MIXING(i, closure); });
  }

  // Cell-centre values of a k-epsilon closure averaged onto the faces; the
  // last face keeps its own.
  // All faces are averaged from the centre values before any face takes its
  // mean.
  if (keps_closure) {
    const int32_t nl = NLAYERS;
    FOR_EACH_SEGMENT_IN_PHASE(first, l - 1, COLUMN_CELLS(first, l - 1), [&](int i) {
      if (i == l - 1)
        for (int32_t k = 1; k <= nl; ++k) CELL_EDDY_VISCOSITY(k, i) = VERTICAL_EDDY_VISCOSITY(k, i);
      else
        for (int32_t k = kt; k <= FACE_BOTTOM_LAYER(i); ++k)
          CELL_EDDY_VISCOSITY(k, i) = 0.5 * (VERTICAL_EDDY_VISCOSITY(k, i) + VERTICAL_EDDY_VISCOSITY(k, i + 1));
    });
    if (first > l - 1)
      SERIAL_IN_PHASE([&] {
        for (int32_t k = 1; k <= nl; ++k) CELL_EDDY_VISCOSITY(k, l - 1) = VERTICAL_EDDY_VISCOSITY(k, l - 1);
      });
    FOR_EACH_SEGMENT_IN_PHASE(first, l - 1, COLUMN_CELLS(first, l - 1), [&](int i) {
      for (int32_t k = kt; k <= nl - 1; ++k) VERTICAL_EDDY_VISCOSITY(k, i) = CELL_EDDY_VISCOSITY(k, i);
    });
  }

  // The barriers and the last column write nothing the averages of an
  // algebraic closure read or write, so one thread takes them while the
  // others start on the averages; a k-epsilon closure has no averages here,
  // and they go with the copies from upstream.
  auto barriers_and_last_column = [&] {
    if (!keps_closure) closure_range();

    // No viscous exchange through a barrier's layers or the interface above them.
    if (BARRIERS_PRESENT)
      for (int32_t n = 1; n <= NBARRIER_RANGES; ++n)
        for (K = std::max(KT, BARRIER_TOP_LAYER(n) - 1); K <= BARRIER_BOTTOM_LAYER(n); ++K)
          VERTICAL_EDDY_VISCOSITY(K, BARRIER_SEGMENT(n)) = 0.0;

    // Diffusivity of the last column from the face before it.
    for (K = KT; K <= KBOT(l) - 1; ++K)
      VERTICAL_MIXING_DIFFUSIVITY(K, l) =
          keps_closure ? VERTICAL_MIXING_DIFFUSIVITY(K, l - 1) : VERTICAL_EDDY_DIFFUSIVITY(K, l - 1);
  };

  // Diffusivity of the segments: the faces' values averaged onto the
  // segment; below the face's common layers from the face upstream, when its
  // segment reaches as deep, else molecular. The averages within the common
  // layers read the faces alone and run side by side; the copies from
  // upstream then go downstream in order, each from the value the segment
  // upstream holds by then.
  if (!keps_closure) {
    SERIAL_WITHOUT_WAIT(barriers_and_last_column);
    FOR_EACH_SEGMENT_IN_PHASE(f, l - 1, COLUMN_CELLS(f, l - 1), [&](int i) {
      const int32_t top_below = std::min(FACE_BOTTOM_LAYER(i), KBOT(i));
      for (int32_t k = kt; k <= top_below - 1; ++k) {
        if (i == f)
          VERTICAL_MIXING_DIFFUSIVITY(k, i) = VERTICAL_EDDY_DIFFUSIVITY(k, i);
        else
          VERTICAL_MIXING_DIFFUSIVITY(k, i) = 0.5 * (VERTICAL_EDDY_DIFFUSIVITY(k, i) + VERTICAL_EDDY_DIFFUSIVITY(k, i - 1));
      }
    });
  }
  SERIAL_IN_PHASE([&] {
    if (keps_closure) barriers_and_last_column();
    for (int32_t i = f; i <= l - 1; ++i) {
      for (int32_t k = std::max(kt, FACE_BOTTOM_LAYER(i)); k <= KBOT(i) - 1; ++k) {
        if (i != f && KBOT(i - 1) >= KBOT(i))
          VERTICAL_MIXING_DIFFUSIVITY(k, i) = VERTICAL_MIXING_DIFFUSIVITY(k, i - 1);
        else
          VERTICAL_MIXING_DIFFUSIVITY(k, i) = 1.4e-7;
      }
    }
  });
}

}  // namespace tv
