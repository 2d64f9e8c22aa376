// Water-surface deviation Z of every segment of one branch (m, positive
// downwards from the top of the surface layer KT). Per segment the change of
// surface storage, length x surface width x (Z_new - Z_old), balances DLT
// times the net outflow, whose face flows carry the explicit momentum terms
// over DLT and the pressure gradient of the new surface (the DLT^2 terms):
// one tridiagonal row per segment, solved by the Thomas algorithm on the
// persistent Z_EQ_ arrays. Boundary segments take Z from the joining segment,
// an external head (ELUH, ELDH, m) or their neighbour.
#include "hydrodynamics/water_surface_solve.h"

#include "common/constants.h"
#include "common/model_arrays.h"
#include "common/named_views.h"
#include "common/run_state.h"

namespace tv {

void SOLVE_WATER_SURFACE() {
  const int b = BRANCH_INDEX;
  const int us = CURRENT_UPSTREAM_SEGMENT;
  const int ds = CURRENT_DOWNSTREAM_SEGMENT;
  const int kt = KT;
  const double cs = SLOPE_COSINE(b);
  const double sn = SLOPE_SINE(b);
  const double g = GRAVITY;
  const double dlt = DLT;

  // Inflow of a branch that continues another: the outflow through the
  // downstream face of the joining segment.
  if (BRANCH_UPSTREAM_LINKED(b) && !BRANCH_INFLOW_FROM_BRANCH(b)) {
    const int h = UPSTREAM_HEAD_SEGMENT(b);
    QIN(b) = 0.0;
    for (int k = WATERBODY_SURFACE_LAYER(UPSTREAM_HEAD_WATERBODY(b)); k <= KBOT(h); ++k)
      QIN(b) = QIN(b) + U(k, h) * FACE_AREA(k, h);
  }

  // The upstream inflow enters the row of the first segment.
  if (BRANCH_UPSTREAM_FLOW_BOUNDARY(b)) Z_EQ_RHS(us) = Z_EQ_RHS(us) - QIN(b);

  // Surface of the boundary segments at head ends.
  if (BRANCH_UPSTREAM_INTERNAL_HEAD(b)) {
    // the joining segment's surface, as at the downstream end: the layer
    // faces of US-1 already rise along the slope (the initial geometry puts
    // the bottom of US-1 a segment length above that of US), so a level
    // surface over the junction is the joining surface itself; lowering it
    // by the slope over the centre spacing would drain a sloped branch at
    // rest into its head
    const int h = UPSTREAM_HEAD_SEGMENT(b);
    const int hb = UPSTREAM_HEAD_BRANCH(b);
    const int ht = WATERBODY_SURFACE_LAYER(UPSTREAM_HEAD_WATERBODY(b));
    Z(us - 1) = ((0.0 - LAYER_TOP_ELEVATION(ht, h)) + Z(h) * SLOPE_COSINE(hb) + LAYER_TOP_ELEVATION(kt, us - 1)) / cs;
    ELWS(us - 1) = LAYER_TOP_ELEVATION(kt, us - 1) - Z(us - 1) * cs;
    FIND_SURFACE_LAYER(us - 1);
  } else if (BRANCH_UPSTREAM_EXTERNAL_HEAD(b)) {
    Z(us - 1) = (LAYER_TOP_ELEVATION(kt, us - 1) - (ELUH(b) + sn * SEGMENT_LENGTH(us) * 0.5)) / cs;
  }
  if (BRANCH_DOWNSTREAM_INTERNAL_HEAD(b)) {
    // the joining segment is the one in use: it moves to the receiving
    // branch's first active segment, where the flow goes
    const int h = CURRENT_DOWNSTREAM_HEAD_SEGMENT(b);
    const int hb = DOWNSTREAM_HEAD_BRANCH(b);
    const int ht = WATERBODY_SURFACE_LAYER(DOWNSTREAM_HEAD_WATERBODY(b));
    Z(ds + 1) = ((0.0 - LAYER_TOP_ELEVATION(ht, h)) + Z(h) * SLOPE_COSINE(hb) + LAYER_TOP_ELEVATION(kt, ds + 1)) / cs;
    ELWS(ds + 1) = LAYER_TOP_ELEVATION(kt, ds + 1) - Z(ds + 1) * cs;
    FIND_SURFACE_LAYER(ds + 1);
    if (KTI(ds + 1) >= KBOT(ds)) {
      // a receiving surface in the bottom layer of DS or deeper: the branch
      // spills over its last face, so its own surface continues down the slope
      Z(ds + 1) = Z(ds) - BRANCH_SLOPE(b) * SEGMENT_LENGTH(ds) * 0.5;
      ELWS(ds + 1) = LAYER_TOP_ELEVATION(kt, ds + 1) - Z(ds + 1) * cs;
      FIND_SURFACE_LAYER(ds + 1);
    }
  } else if (BRANCH_DOWNSTREAM_EXTERNAL_HEAD(b)) {
    Z(ds + 1) = (LAYER_TOP_ELEVATION(kt, ds + 1) - (ELDH(b) - sn * SEGMENT_LENGTH(ds) * 0.5)) / cs;
  }

  // One row per segment: storage change against DLT times the net outflow.
  for (int i = us; i <= ds; ++i) {
    const double a_up = Z_EQ_AREA_DENSITY_SUM(i - 1);
    const double a_dn = Z_EQ_AREA_DENSITY_SUM(i);
    const double xc_up = SEGMENT_CENTRE_SPACING(i - 1);
    const double xc_dn = SEGMENT_CENTRE_SPACING(i);
    const double storage = SEGMENT_LENGTH(i) * CELL_WIDTH(kt, i);
    Z_EQ_LOWER(i) = 0.0 - RHO(kt, i - 1) * g * cs * dlt * dlt * a_up * 0.5 / xc_up;
    Z_EQ_UPPER(i) = 0.0 - RHO(kt, i + 1) * g * cs * dlt * dlt * a_dn * 0.5 / xc_dn;
    Z_EQ_DIAGONAL(i) = RHO(kt, i) * g * cs * dlt * dlt * (a_dn * 0.5 / xc_dn + a_up * 0.5 / xc_up) + storage;
    Z_EQ_RHS(i) = dlt * (Z_EQ_RHS(i) + dlt * (Z_EQ_MOMENTUM_SUM(i) - Z_EQ_MOMENTUM_SUM(i - 1))) + storage * Z(i);
  }

  // A head's surface is known: it moves to the right-hand side. At a flow
  // boundary the face sum beyond the end is 0, and so is the outer coefficient.
  if (UPSTREAM_HEAD_BOUNDARY(b)) Z_EQ_RHS(us) = Z_EQ_RHS(us) - Z_EQ_LOWER(us) * Z(us - 1);
  if (DOWNSTREAM_HEAD_BOUNDARY(b)) Z_EQ_RHS(ds) = Z_EQ_RHS(ds) - Z_EQ_UPPER(ds) * Z(ds + 1);

  // forward elimination
  Z_EQ_SWEEP_DIAGONAL(us) = Z_EQ_DIAGONAL(us);
  Z_EQ_SWEEP_RHS(us) = Z_EQ_RHS(us);
  for (int i = us + 1; i <= ds; ++i) {
    Z_EQ_SWEEP_DIAGONAL(i) = Z_EQ_DIAGONAL(i) - Z_EQ_LOWER(i) / Z_EQ_SWEEP_DIAGONAL(i - 1) * Z_EQ_UPPER(i - 1);
    Z_EQ_SWEEP_RHS(i) = Z_EQ_RHS(i) - Z_EQ_LOWER(i) / Z_EQ_SWEEP_DIAGONAL(i - 1) * Z_EQ_SWEEP_RHS(i - 1);
  }
  // back substitution
  Z(ds) = Z_EQ_SWEEP_RHS(ds) / Z_EQ_SWEEP_DIAGONAL(ds);
  for (int i = ds - 1; i >= us; --i) Z(i) = (Z_EQ_SWEEP_RHS(i) - Z_EQ_UPPER(i) * Z(i + 1)) / Z_EQ_SWEEP_DIAGONAL(i);

  // Boundary segments of flow ends follow their neighbour; a continued
  // branch's boundary segment follows the joining segment along that
  // branch's slope.
  if (BRANCH_UPSTREAM_FLOW_BOUNDARY(b)) {
    if (!UPSTREAM_FROM_BRANCH(b)) {
      Z(us - 1) = Z(us);
    } else {
      const int h = UPSTREAM_HEAD_SEGMENT(b);
      const int hb = UPSTREAM_HEAD_BRANCH(b);
      const int ht = WATERBODY_SURFACE_LAYER(UPSTREAM_HEAD_WATERBODY(b));
      Z(us - 1) = ((0.0 - LAYER_TOP_ELEVATION(ht, h)) + Z(h) * SLOPE_COSINE(hb) + LAYER_TOP_ELEVATION(kt, us - 1) +
                   SLOPE_SINE(hb) * SEGMENT_CENTRE_SPACING(us - 1)) /
                  SLOPE_COSINE(hb);
    }
  }
  if (BRANCH_DOWNSTREAM_FLOW_BOUNDARY(b)) Z(ds + 1) = Z(ds);
}

}  // namespace tv
