// Boundary columns of a branch. Each end has one kind, fixed at
// initialisation: a flow boundary (an inflow file, the routed outflow of
// another branch's outlets, or the continuation of another branch's last
// segment), an internal head at a segment of another branch, or an external
// head read from a file. The upstream boundary segment gets the inflow's
// temperature (deg C) and concentrations (g/m^3), mixed by flow (m^3/s) when
// file and routed outflow both feed it; head segments get the joining
// column's or the file's profiles and their density (kg/m^3) anew.
#include "hydrodynamics/boundary_columns.h"

#include <algorithm>

#include "common/branch_ranges.h"
#include "common/model_arrays.h"
#include "common/named_views.h"
#include "common/run_scalars.h"
#include "common/run_state.h"
#include "numerics/branch_junction.h"
#include "numerics/water_density.h"

namespace tv {

namespace {

bool in_waterbody(int32_t branch) { return branch_in_waterbody(branch, JW); }

// Density of the boundary cell (K, i) from its own temperature and solids.
void head_density(int32_t i) {
  RHO(K, i) = WATER_DENSITY(T2(K, i), std::max(0.0, DISSOLVED_SOLIDS_CONCENTRATION(K, i)), std::max(0.0, TISS(K, i)));
}

// A head boundary at the boundary segment i: from the joining segment h of a
// branch of this waterbody (start-of-step temperature into both levels), or
// from the external profiles temperature(k, b) and concentration(k, j, b).
void head_column(int32_t i, int32_t h, bool internal, const Array<Real, 2>& temperature,
                 const Array<Real, 3>& concentration, bool joining_here, void (*ghost)()) {
  const int32_t b = BRANCH_INDEX;
  if (internal) {
    if (joining_here) {
      for (K = KT; K <= KBOT(i); ++K) {
        T1(K, i) = T2(K, h);
        T2(K, i) = T2(K, h);
        for (int32_t n = 1; n <= NACTIVE_CONSTITUENTS; ++n) {
          const int32_t j = ACTIVE_CONSTITUENT_LIST(n);
          CONSTITUENT_CONCENTRATION_OLD(K, i, j) = CONSTITUENT_CONCENTRATION_OLD(K, h, j);
          CONSTITUENT_CONCENTRATION_NEW(K, i, j) = CONSTITUENT_CONCENTRATION_OLD(K, h, j);
          CONSTITUENT_CONCENTRATION(K, i, j) = CONSTITUENT_CONCENTRATION_OLD(K, h, j);
        }
      }
    } else {
      ghost();
    }
    for (K = KT; K <= KBOT(i); ++K) head_density(i);
    return;
  }
  // External head: the density takes the solids the cell held before the
  // profiles are written in.
  for (K = KT; K <= KBOT(i); ++K) {
    RHO(K, i) = WATER_DENSITY(temperature(K, b), std::max(0.0, DISSOLVED_SOLIDS_CONCENTRATION(K, i)),
                              std::max(0.0, TISS(K, i)));
    T1(K, i) = temperature(K, b);
    T2(K, i) = temperature(K, b);
    for (int32_t n = 1; n <= NACTIVE_CONSTITUENTS; ++n) {
      const int32_t j = ACTIVE_CONSTITUENT_LIST(n);
      CONSTITUENT_CONCENTRATION_OLD(K, i, j) = concentration(K, j, b);
      CONSTITUENT_CONCENTRATION_NEW(K, i, j) = concentration(K, j, b);
      CONSTITUENT_CONCENTRATION(K, i, j) = concentration(K, j, b);
    }
  }
}

// Upstream flow boundary fed by an inflow file, mixed with the outflow that
// other branches' outlets route to this branch.
void inflow_file_column(int32_t us) {
  const int32_t b = BRANCH_INDEX;
  for (K = KT; K <= KBOT(us); ++K) {
    if (QIN_FROM_FILE(b) + OUTLET_INFLOW(b) > 0.0) {
      TIN(b) = (OUTLET_INFLOW_TEMPERATURE(b) * OUTLET_INFLOW(b) + TIN_FROM_FILE(b) * QIN_FROM_FILE(b)) /
               (QIN_FROM_FILE(b) + OUTLET_INFLOW(b));
      for (int32_t n = 1; n <= NACTIVE_CONSTITUENTS; ++n) {
        const int32_t j = ACTIVE_CONSTITUENT_LIST(n);
        CIN(j, b) = std::max(0.0, (OUTLET_INFLOW_CONCENTRATION(j, b) * OUTLET_INFLOW(b) +
                                   CIN_FROM_FILE(j, b) * QIN_FROM_FILE(b)) /
                                      (QIN_FROM_FILE(b) + OUTLET_INFLOW(b)));
      }
      T1(K, us - 1) = TIN(b);
      T2(K, us - 1) = TIN(b);
      for (int32_t n = 1; n <= NACTIVE_CONSTITUENTS; ++n) {
        const int32_t j = ACTIVE_CONSTITUENT_LIST(n);
        CONSTITUENT_CONCENTRATION_OLD(K, us - 1, j) = CIN(j, b);
      }
      QIN(b) = QIN_FROM_FILE(b) + OUTLET_INFLOW(b);
    } else {
      // no inflow: the column takes the file's values, CIN keeps its own
      QIN(b) = 0.0;
      TIN(b) = TIN_FROM_FILE(b);
      T1(K, us - 1) = TIN_FROM_FILE(b);
      T2(K, us - 1) = TIN_FROM_FILE(b);
      for (int32_t n = 1; n <= NACTIVE_CONSTITUENTS; ++n) {
        const int32_t j = ACTIVE_CONSTITUENT_LIST(n);
        CONSTITUENT_CONCENTRATION_OLD(K, us - 1, j) = CIN_FROM_FILE(j, b);
      }
    }
  }
}

// Upstream flow boundary fed only by the outlets of another branch.
void routed_outflow_column(int32_t us) {
  const int32_t b = BRANCH_INDEX;
  TIN(b) = OUTLET_INFLOW_TEMPERATURE(b);
  QIN(b) = OUTLET_INFLOW(b);
  for (int32_t n = 1; n <= NACTIVE_CONSTITUENTS; ++n) {
    const int32_t j = ACTIVE_CONSTITUENT_LIST(n);
    CIN(j, b) = std::max(0.0, OUTLET_INFLOW_CONCENTRATION(j, b));
  }
  for (K = KT; K <= KBOT(us); ++K) {
    T1(K, us - 1) = TIN(b);
    T2(K, us - 1) = TIN(b);
    for (int32_t n = 1; n <= NACTIVE_CONSTITUENTS; ++n) {
      const int32_t j = ACTIVE_CONSTITUENT_LIST(n);
      CONSTITUENT_CONCENTRATION_OLD(K, us - 1, j) = CIN(j, b);
    }
  }
}

// Upstream end that continues the last segment h of another branch: its
// new-level column, copied whole array by whole array.
void continued_branch_column(int32_t us) {
  const int32_t b = BRANCH_INDEX;
  const int32_t h = UPSTREAM_HEAD_SEGMENT(b);
  if (!in_waterbody(UPSTREAM_HEAD_BRANCH(b))) {
    JUNCTION_GHOST_UP();
    TIN(b) = T1(KT, us - 1);
    for (int32_t n = 1; n <= NACTIVE_CONSTITUENTS; ++n) {
      const int32_t j = ACTIVE_CONSTITUENT_LIST(n);
      CIN(j, b) = std::max(0.0, CONSTITUENT_CONCENTRATION_NEW(KT, us - 1, j));
    }
    return;
  }
  TIN(b) = T1(KT, h);
  for (int32_t n = 1; n <= NACTIVE_CONSTITUENTS; ++n) {
    const int32_t j = ACTIVE_CONSTITUENT_LIST(n);
    CIN(j, b) = std::max(0.0, CONSTITUENT_CONCENTRATION_OLD(KT, h, j));
  }
  for (K = KT; K <= KBOT(us); ++K) T1(K, us - 1) = T1(K, h);
  for (K = KT; K <= KBOT(us); ++K) T2(K, us - 1) = T1(K, h);
  for (int32_t n = 1; n <= NACTIVE_CONSTITUENTS; ++n) {
    const int32_t j = ACTIVE_CONSTITUENT_LIST(n);
    for (K = KT; K <= KBOT(us); ++K) CONSTITUENT_CONCENTRATION_OLD(K, us - 1, j) = CONSTITUENT_CONCENTRATION_OLD(K, h, j);
    for (K = KT; K <= KBOT(us); ++K) CONSTITUENT_CONCENTRATION_NEW(K, us - 1, j) = CONSTITUENT_CONCENTRATION_OLD(K, h, j);
    for (K = KT; K <= KBOT(us); ++K) CONSTITUENT_CONCENTRATION(K, us - 1, j) = CONSTITUENT_CONCENTRATION_OLD(K, h, j);
  }
}

}  // namespace

void BOUNDARY_COLUMNS() {
  const int32_t b = BRANCH_INDEX;
  const int32_t us = CUS(b);
  const int32_t ds = BRANCH_DOWN_SEGMENT(b);

  // The branch's segments and the range of its loops.
  CURRENT_UPSTREAM_SEGMENT = us;
  CURRENT_DOWNSTREAM_SEGMENT = ds;
  LOOP_FIRST_SEGMENT = us;
  LOOP_LAST_SEGMENT = ds;

  // Upstream flow boundary.
  if (BRANCH_UPSTREAM_FLOW_BOUNDARY(b)) {
    if (!BRANCH_UPSTREAM_LINKED(b))
      inflow_file_column(us);
    else if (BRANCH_INFLOW_FROM_BRANCH(b))
      routed_outflow_column(us);
    else
      continued_branch_column(us);
  }

  // Downstream flow boundary: the outflow leaves with the last segment's water.
  if (BRANCH_DOWNSTREAM_FLOW_BOUNDARY(b)) {
    for (K = KT; K <= KBOT(ds); ++K) {
      T1(K, ds + 1) = T2(K, ds);
      T2(K, ds + 1) = T2(K, ds);
      for (int32_t n = 1; n <= NACTIVE_CONSTITUENTS; ++n) {
        const int32_t j = ACTIVE_CONSTITUENT_LIST(n);
        CONSTITUENT_CONCENTRATION_OLD(K, ds + 1, j) = CONSTITUENT_CONCENTRATION_OLD(K, ds, j);
      }
    }
  }

  // Upstream head: the loops take in the boundary segment and its face.
  if (UPSTREAM_HEAD_BOUNDARY(b)) {
    LOOP_FIRST_SEGMENT = us - 1;
    head_column(us - 1, UPSTREAM_HEAD_SEGMENT(b), BRANCH_UPSTREAM_INTERNAL_HEAD(b), UPSTREAM_HEAD_TEMPERATURE,
                UPSTREAM_HEAD_CONCENTRATION, in_waterbody(UPSTREAM_HEAD_BRANCH(b)), JUNCTION_GHOST_UP);
  }

  // Downstream head; a head that joins another branch follows that branch's
  // first active segment.
  if (DOWNSTREAM_HEAD_BOUNDARY(b)) {
    LOOP_LAST_SEGMENT = ds + 1;
    head_column(ds + 1, CURRENT_DOWNSTREAM_HEAD_SEGMENT(b), BRANCH_DOWNSTREAM_INTERNAL_HEAD(b),
                DOWNSTREAM_HEAD_TEMPERATURE, DOWNSTREAM_HEAD_CONCENTRATION, in_waterbody(DOWNSTREAM_HEAD_BRANCH(b)),
                JUNCTION_GHOST_DOWN);
  }
}

}  // namespace tv
