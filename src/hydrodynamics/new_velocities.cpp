// New velocities of one branch: U at every face (m/s, positive downstream)
// from the old face momentum carried to the new face area plus DLT times the
// explicit terms (friction, wind and interface shear, advection, diffusion,
// gravity along the slope, junction momentum) and the pressure gradient of
// the new surface; optionally the vertical viscosity solved implicitly; every
// face flow then corrected so that the flows follow the surface storage
// change and the sources of each segment; finally W at the bottom face of
// every cell (m/s, positive downwards) from the continuity of the cells
// below the surface.
#include "hydrodynamics/new_velocities.h"

#include <algorithm>

#include "common/column_work.h"
#include "common/constants.h"
#include "common/dimensions.h"
#include "common/model_arrays.h"
#include "common/named_views.h"
#include "common/parallel_loop.h"
#include "common/run_state.h"
#include "hydrodynamics/boundary_columns.h"
#include "numerics/branch_junction.h"
#include "numerics/tridiagonal_solve.h"

namespace tv {

namespace {

// Open area and flow of face i over its common layers, barrier cells left out.
void face_area_and_flow(int i, int kt, double& a, double& q) {
  a = 0.0;
  q = 0.0;
  for (int k = kt; k <= FACE_BOTTOM_LAYER(i); ++k) {
    if (BARRIER_CELL(k, i)) continue;
    a = a + BHR(k, i);
    q = q + U(k, i) * BHR(k, i);
  }
}

double segment_source_flow(int i, int kt) {
  double s = 0.0;
  for (int k = kt; k <= KBOT(i); ++k) s = s + CELL_SOURCE_FLOW(k, i);
  return s;
}

// Spread the difference between the continuity flow and the velocity flow of
// face i over its open layers as one velocity increment.
void correct_face(int i, int kt, double a) {
  for (int k = kt; k <= FACE_BOTTOM_LAYER(i); ++k) {
    if (BARRIER_CELL(k, i)) {
      U(k, i) = 0.0;
    } else {
      U(k, i) = U(k, i) + (QC(i) - Q(i)) / a;
      if (Q(i) != 0.0) FLOW_CORRECTION_RATIO(i) = (Q(i) - QC(i)) / Q(i) * 100.0;
    }
  }
}

// Velocity of a head face from its old momentum and the terms that act there
// (no advection or diffusion at a head face).
void head_face(int i, int kt, int kb, double dlt) {
  for (int k = kt; k <= kb; ++k)
    U(k, i) = (FACE_AREA(k, i) * U(k, i) + dlt * ((0.0 - BOTTOM_FRICTION_TERM(k, i)) + SHEAR_STRESS_TERM(k, i) -
                                                   SURFACE_PRESSURE_GRADIENT_TERM(k, i) + GRAVITY_SLOPE_TERM(k, i))) /
              BHR(k, i);
}

}  // namespace

void NEW_PRESSURE_COLUMN(int i) {
  const double cs = SLOPE_COSINE(BRANCH_INDEX);
  const double g = GRAVITY;
  for (int k = KT; k <= KBOT(i); ++k) LAYER_PRESSURE(k, i) = LAYER_PRESSURE(k - 1, i) + RHO(k, i) * g * H1(k, i) * cs;
}

int NEW_PRESSURE_FIRST_SEGMENT() {
  return UPSTREAM_HEAD_BOUNDARY(BRANCH_INDEX) ? CURRENT_UPSTREAM_SEGMENT - 1 : CURRENT_UPSTREAM_SEGMENT;
}

int NEW_PRESSURE_LAST_SEGMENT() {
  return DOWNSTREAM_HEAD_BOUNDARY(BRANCH_INDEX) ? CURRENT_DOWNSTREAM_SEGMENT + 1 : CURRENT_DOWNSTREAM_SEGMENT;
}

void UPDATE_VELOCITIES() {
  const int first = NEW_PRESSURE_FIRST_SEGMENT(), last = NEW_PRESSURE_LAST_SEGMENT();
  FOR_EACH_SEGMENT_IN_PHASE(first, last, COLUMN_CELLS(first, last), NEW_PRESSURE_COLUMN);
  UPDATE_VELOCITIES_FROM_PRESSURE();
}

void UPDATE_VELOCITIES_FROM_PRESSURE() {
  const int b = BRANCH_INDEX;
  const int w = JW;
  const int us = CURRENT_UPSTREAM_SEGMENT;
  const int ds = CURRENT_DOWNSTREAM_SEGMENT;
  const int kt = KT;
  const double dlt = DLT;

  // Loop range: the boundary segments of head ends belong to it.
  const int first = NEW_PRESSURE_FIRST_SEGMENT();
  const int last = NEW_PRESSURE_LAST_SEGMENT();

  // Pressure gradient of the new level across each face.
  auto gradient = [kt](int i) {
    const double f = PRESSURE_GRADIENT_FACTOR(i);
    SURFACE_PRESSURE_GRADIENT_TERM(kt, i) = f * (SURFACE_LAYER_MEAN_WIDTH(i) + SURFACE_LAYER_MEAN_WIDTH(i + 1)) * 0.5 *
                                            (H1(kt, i + 1) * LAYER_PRESSURE(kt, i + 1) - H1(kt, i) * LAYER_PRESSURE(kt, i));
    for (int k = kt + 1; k <= FACE_BOTTOM_LAYER(i); ++k)
      SURFACE_PRESSURE_GRADIENT_TERM(k, i) =
          f * FACE_AREA(k, i) *
          ((LAYER_PRESSURE(k - 1, i + 1) - LAYER_PRESSURE(k - 1, i)) + (LAYER_PRESSURE(k, i + 1) - LAYER_PRESSURE(k, i)));
  };

  // The whole matrix of the implicit vertical viscosity starts from 0,
  // column by column side by side. The rows KT .. FACE_BOTTOM_LAYER of the
  // faces this branch solves are written whole below before they are read,
  // so they are not cleared first; every other row is. Neither the matrix
  // nor the gradient reads what the other writes: one pass takes both.
  const bool implicit = IMPLICIT_VERTICAL_VISCOSITY(w);
  if (!implicit) {
    FOR_EACH_SEGMENT_IN_PHASE(first, last - 1, COLUMN_CELLS(first, last - 1), gradient);
  } else {
    const int nl = NLAYERS;
    FOR_EACH_SEGMENT_IN_PHASE(1, NSEGMENTS, static_cast<long>(NSEGMENTS) * nl, [nl, kt, first, last, &gradient](int i) {
      if (i >= first && i <= last - 1) gradient(i);
      auto clear = [i](int from, int to) {
        for (int k = from; k <= to; ++k) {
          VERTICAL_TRIDIAG_LOWER(k, i) = 0.0;
          VERTICAL_TRIDIAG_DIAGONAL(k, i) = 0.0;
          VERTICAL_TRIDIAG_UPPER(k, i) = 0.0;
          VERTICAL_TRIDIAG_RHS(k, i) = 0.0;
        }
      };
      if (i >= first && i <= last - 1 && FACE_BOTTOM_LAYER(i) >= kt) {
        clear(1, kt - 1);
        clear(FACE_BOTTOM_LAYER(i) + 1, nl);
      } else {
        clear(1, nl);
      }
    });
  }

  SERIAL_IN_PHASE([&] {
    LOOP_FIRST_SEGMENT = first;
    LOOP_LAST_SEGMENT = last;

    // Velocities at the branch ends.
    if (BRANCH_UPSTREAM_FLOW_BOUNDARY(b) && !UPSTREAM_FROM_BRANCH(b)) {
      PLACE_BRANCH_INFLOW();
      for (int k = kt; k <= KBOT(us); ++k) U(k, us - 1) = BRANCH_INFLOW_LAYER_FRACTION(k, b) * QIN(b) / BHR(k, us - 1);
    } else if (BRANCH_UPSTREAM_FLOW_BOUNDARY(b) && UPSTREAM_FROM_BRANCH(b)) {
      KQIN(b) = kt;
      INFLOW_BOTTOM_LAYER(b) = KBOT(us);
      const int hb = UPSTREAM_HEAD_BRANCH(b);
      if (hb >= FIRST_BRANCH(w) && hb <= LAST_BRANCH(w)) {
        // same layers on both sides: the joining segment's outflow per layer
        const int h = UPSTREAM_HEAD_SEGMENT(b);
        for (int k = kt; k <= KBOT(us); ++k) U(k, us - 1) = U(k, h) * BHR(k, h) / BHR(k, us - 1);
      } else {
        JUNCTION_FACE_AVERAGE();
      }
    }
    if (BRANCH_DOWNSTREAM_FLOW_BOUNDARY(b))
      for (int k = kt; k <= KBOT(ds); ++k) U(k, ds) = QOUT(k, b) / BHR(k, ds);
    if (UPSTREAM_HEAD_BOUNDARY(b)) head_face(us - 1, kt, KBOT(us - 1), dlt);
    if (DOWNSTREAM_HEAD_BOUNDARY(b)) head_face(ds, kt, KBOT(ds + 1), dlt);
  });

  // Continuity: each face flow follows from the reference face at the far
  // end, the storage change of the surface cells and the sources between.
  // Only the continuity flows QC run along the branch, each from the one
  // before; the segments' sources before, and the faces' velocity flows and
  // corrections after, read and write each segment or face alone.
  const bool from_downstream = UPSTREAM_HEAD_BOUNDARY(b);
  const int qf = from_downstream ? us - 1 : us;
  const int ql = from_downstream ? ds - 1 : (BRANCH_DOWNSTREAM_FLOW_BOUNDARY(b) ? ds - 1 : ds);

  // Each face in turn, side by side with the others: its new velocity (an
  // interior face: the old momentum carried to the new face area, every term
  // explicit but the pressure gradient of the new surface), its implicit
  // vertical viscosity (one column per face; the faces above the surface
  // layer and below the face's bottom layer act as walls with the viscosity
  // that stands there), then its segment's sources. Each reads its own
  // face's terms and velocities only.
  const int fused_last = std::max(implicit ? last - 1 : ds - 1, ql);
  FOR_EACH_SEGMENT_IN_PHASE(first, fused_last, COLUMN_CELLS(first, fused_last), [&](int i) {
    if (i >= us && i <= ds - 1)
      for (int k = kt; k <= FACE_BOTTOM_LAYER(i); ++k) {
        U(k, i) = FACE_AREA(k, i) * U(k, i) / BHR(k, i) +
                  dlt *
                      ((0.0 - BOTTOM_FRICTION_TERM(k, i)) + SHEAR_STRESS_TERM(k, i) - VERTICAL_ADVECTION_TERM(k, i) +
                       VERTICAL_ADVECTION_TERM(k - 1, i) - HORIZONTAL_ADVECTION_TERM(k, i) +
                       HORIZONTAL_DIFFUSION_TERM(k, i) - SURFACE_PRESSURE_GRADIENT_TERM(k, i) +
                       GRAVITY_SLOPE_TERM(k, i) + JUNCTION_MOMENTUM_ALONG(k, i) / H2(k, i)) /
                      BHR(k, i);
        if (BARRIER_CELL(k, i)) U(k, i) = 0.0;
      }
    if (implicit && i <= last - 1) {
      const int kb = FACE_BOTTOM_LAYER(i);
      for (int k = kt; k <= kb; ++k) {
        VERTICAL_TRIDIAG_LOWER(k, i) = 0.0 - (dlt / BHR(k, i)) * VERTICAL_EDDY_VISCOSITY(k - 1, i) *
                                                 (BHR(k - 1, i) / FACE_LAYER_THICKNESS(k - 1, i) + FACE_WIDTH(k, i)) /
                                                 (LAYER_CENTRE_DISTANCE_NEW(k - 1, i) + LAYER_CENTRE_DISTANCE_NEW(k - 1, i + 1));
        VERTICAL_TRIDIAG_UPPER(k, i) = 0.0 - (dlt / BHR(k, i)) * VERTICAL_EDDY_VISCOSITY(k, i) *
                                                 (BHR(k, i) / FACE_LAYER_THICKNESS(k, i) + FACE_WIDTH(k + 1, i)) /
                                                 (LAYER_CENTRE_DISTANCE_NEW(k, i) + LAYER_CENTRE_DISTANCE_NEW(k, i + 1));
        VERTICAL_TRIDIAG_DIAGONAL(k, i) = 1.0 - VERTICAL_TRIDIAG_LOWER(k, i) - VERTICAL_TRIDIAG_UPPER(k, i);
        VERTICAL_TRIDIAG_RHS(k, i) = U(k, i);
      }
      TRIDIAGONAL_SOLVE(&VERTICAL_TRIDIAG_LOWER(1, i), &VERTICAL_TRIDIAG_DIAGONAL(1, i), &VERTICAL_TRIDIAG_UPPER(1, i),
                        &VERTICAL_TRIDIAG_RHS(1, i), kt, kb, NLAYERS, &U(1, i));
    }
    if (i >= qf && i <= ql) SEGMENT_SOURCE_FLOW(i) = segment_source_flow(i, kt);
  });
  SERIAL_IN_PHASE([&] {
    if (from_downstream) {
      Q(ds) = 0.0;
      for (int k = kt; k <= KBOT(ds); ++k) Q(ds) = Q(ds) + U(k, ds) * BHR(k, ds);
      SEGMENT_SOURCE_FLOW(ds) = segment_source_flow(ds, kt);
      QC(ds) = Q(ds);
      for (int i = ds - 1; i >= us - 1; --i)
        QC(i) = QC(i + 1) + (CELL_AREA_NEW(kt, i + 1) - CELL_AREA(kt, i + 1)) * SEGMENT_LENGTH(i + 1) / dlt -
                SEGMENT_SOURCE_FLOW(i + 1);
    } else {
      Q(us - 1) = 0.0;
      for (int k = kt; k <= KBOT(us); ++k) Q(us - 1) = Q(us - 1) + U(k, us - 1) * BHR(k, us - 1);
      QC(us - 1) = Q(us - 1);
      for (int i = us; i <= ql; ++i)
        QC(i) = QC(i - 1) - (CELL_AREA_NEW(kt, i) - CELL_AREA(kt, i)) * SEGMENT_LENGTH(i) / dlt + SEGMENT_SOURCE_FLOW(i);
    }
  });
  FOR_EACH_SEGMENT_IN_PHASE(qf, ql, COLUMN_CELLS(qf, ql), [&](int i) {
    double a = 0.0;
    face_area_and_flow(i, kt, a, Q(i));
    correct_face(i, kt, a);
  });

  // Vertical velocities from the continuity of each cell below the surface,
  // from the bottom face of the bottom cell (no flow) upwards; the surface
  // cell's imbalance is the movement of the surface itself. Every face is
  // corrected by now, so the columns run side by side; the first and last
  // columns also take the flows through the head faces beside them.
  const bool up_head = UPSTREAM_HEAD_BOUNDARY(b), down_head = DOWNSTREAM_HEAD_BOUNDARY(b);
  FOR_EACH_SEGMENT_IN_PHASE(us, ds, COLUMN_CELLS(us, ds), [&](int i) {
    if (i == us && up_head)
      for (int k = kt; k <= KBOT(us - 1); ++k) UPSTREAM_HEAD_FLOW(k, b) = U(k, us - 1) * BHR(k, us - 1);
    if (i == ds && down_head)
      for (int k = kt; k <= KBOT(ds + 1); ++k) DOWNSTREAM_HEAD_FLOW(k, b) = U(k, ds) * BHR(k, ds);
    for (int k = KBOT(i) - 1; k >= kt; --k) {
      W(k, i) = (W(k + 1, i) * LAYER_BOTTOM_WIDTH(k + 1, i) +
                 ((FULL_FACE_AREA(k + 1, i) * U(k + 1, i) - FULL_FACE_AREA(k + 1, i - 1) * U(k + 1, i - 1)) -
                  CELL_SOURCE_FLOW(k + 1, i)) /
                     SEGMENT_LENGTH(i)) /
                LAYER_BOTTOM_WIDTH(k, i);
    }
  });
}

}  // namespace tv
