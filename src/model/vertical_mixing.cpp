// Vertical eddy viscosity and diffusivity of the faces of a branch (m^2/s):
// the closure of every face, the floor at a face of at most two common layers
// in a deeper segment, the centre-to-face average of a k-epsilon closure, no
// viscous exchange through barriers, the diffusivity that heat and
// constituents use (averaged onto the segment, 1.4e-7 below the face's
// common layers), its copy capped at 0.01 for the transport weights, and
// 1000 m^2/s wherever denser water lies over lighter.
#include "model/vertical_mixing.h"

#include <algorithm>

#include "common/model_arrays.h"
#include "common/named_views.h"
#include "common/option_flags.h"
#include "common/run_state.h"
#include "model/boundary_columns.h"
#include "model/eddy_viscosity.h"

namespace tv {

void VERTICAL_MIXING(bool keps_closure) {
  const int32_t w = JW;
  const int32_t b = BRANCH_INDEX;
  const int32_t f = LOOP_FIRST_SEGMENT;
  const int32_t l = LOOP_LAST_SEGMENT;

  // A k-epsilon closure works from the first segment; the head face before it
  // keeps the molecular values.
  int32_t first = f;
  if (keps_closure && UPSTREAM_HEAD_BOUNDARY(b)) {
    first = CUS(b);
    for (K = KT; K <= KBOT(first - 1) - 1; ++K) {
      VERTICAL_EDDY_VISCOSITY(K, first - 1) = 1.4e-6;
      VERTICAL_MIXING_DIFFUSIVITY(K, first - 1) = 1.4e-7;
    }
  }
  TKE_UPSTREAM_SEGMENT(w) = first;
  TKE_DOWNSTREAM_SEGMENT(w) = l;

  // The closure of every face; a face of at most two common layers in a
  // deeper segment gets the molecular values at its bottom interface.
  for (I = first; I <= l - 1; ++I) {
    EDDY_VISCOSITY();
    const int32_t fbl = FACE_BOTTOM_LAYER(I);
    if (fbl <= KT + 1 && KBOT(I) > fbl) {
      VERTICAL_EDDY_VISCOSITY(fbl, I) = 1.4e-6;
      VERTICAL_MIXING_DIFFUSIVITY(fbl, I) = 1.4e-7;
    }
  }

  // Cell-centre values of a k-epsilon closure averaged onto the faces; the
  // last face keeps its own.
  if (keps_closure) {
    for (K = 1; K <= NLAYERS; ++K) CELL_EDDY_VISCOSITY(K, l - 1) = VERTICAL_EDDY_VISCOSITY(K, l - 1);
    for (I = first; I <= l - 2; ++I)
      for (K = KT; K <= FACE_BOTTOM_LAYER(I); ++K)
        CELL_EDDY_VISCOSITY(K, I) = 0.5 * (VERTICAL_EDDY_VISCOSITY(K, I) + VERTICAL_EDDY_VISCOSITY(K, I + 1));
    for (I = first; I <= l - 1; ++I)
      for (K = KT; K <= NLAYERS - 1; ++K) VERTICAL_EDDY_VISCOSITY(K, I) = CELL_EDDY_VISCOSITY(K, I);
  }

  // No viscous exchange through a barrier's layers or the interface above them.
  if (BARRIERS_PRESENT)
    for (int32_t n = 1; n <= NBARRIER_RANGES; ++n)
      for (K = std::max(KT, BARRIER_TOP_LAYER(n) - 1); K <= BARRIER_BOTTOM_LAYER(n); ++K)
        VERTICAL_EDDY_VISCOSITY(K, BARRIER_SEGMENT(n)) = 0.0;

  // Diffusivity of the last column from the face before it.
  for (K = KT; K <= KBOT(l) - 1; ++K)
    VERTICAL_MIXING_DIFFUSIVITY(K, l) =
        keps_closure ? VERTICAL_MIXING_DIFFUSIVITY(K, l - 1) : VERTICAL_EDDY_DIFFUSIVITY(K, l - 1);

  // Diffusivity of the segments: the faces' values averaged onto the
  // segment; below the face's common layers from the face upstream, when its
  // segment reaches as deep, else molecular.
  for (I = f; I <= l - 1; ++I) {
    for (K = KT; K <= KBOT(I) - 1; ++K) {
      if (K >= FACE_BOTTOM_LAYER(I)) {
        if (I != f && KBOT(I - 1) >= KBOT(I))
          VERTICAL_MIXING_DIFFUSIVITY(K, I) = VERTICAL_MIXING_DIFFUSIVITY(K, I - 1);
        else
          VERTICAL_MIXING_DIFFUSIVITY(K, I) = 1.4e-7;
      } else if (!keps_closure) {
        if (I == f)
          VERTICAL_MIXING_DIFFUSIVITY(K, I) = VERTICAL_EDDY_DIFFUSIVITY(K, I);
        else
          VERTICAL_MIXING_DIFFUSIVITY(K, I) = 0.5 * (VERTICAL_EDDY_DIFFUSIVITY(K, I) + VERTICAL_EDDY_DIFFUSIVITY(K, I - 1));
      }
    }
  }

  // The transport's capped copy, then full mixing under a density inversion.
  for (I = f; I <= l; ++I) {
    for (K = KT; K <= KBOT(I) - 1; ++K) {
      TRANSPORT_VERTICAL_DIFFUSIVITY(K, I) = std::min(0.01, VERTICAL_MIXING_DIFFUSIVITY(K, I));
      if (RHO(K, I) > RHO(K + 1, I)) VERTICAL_MIXING_DIFFUSIVITY(K, I) = 1000.0;
    }
  }
}

}  // namespace tv
