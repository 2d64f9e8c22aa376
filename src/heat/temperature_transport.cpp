// Transport of temperature (deg C) through one step for a branch: the shared
// scalar transport moves T2 by advection and horizontal diffusion and takes in
// the heat sources (deg C m^3/s) and the explicit share 1 - theta of vertical
// advection; then each column is solved implicitly for vertical diffusion
// (diffusivity m^2/s at each layer's lower face) and the share theta of
// vertical advection (W, m/s, with the centred face value), over layer widths
// (m) and cell areas (m^2). The surface and the bed close each column.
#include "heat/temperature_transport.h"

#include "common/model_arrays.h"
#include "common/named_views.h"
#include "common/parallel_loop.h"
#include "common/run_state.h"
#include "numerics/tridiagonal_solve.h"
#include "transport/transport.h"

namespace tv {

namespace {

// The implicit vertical part of column i, with the explicit temperature of
// the column in T1: the rows of the column, their elimination, kept for the
// constituents of the step, and the solution into T1.
void solve_column(void* context, int i) {
  const TransportBranch& b = *static_cast<const TransportBranch*>(context);
  const int kt = b.kt;
  const int kb = KBOT(i);
  const int nl = NLAYERS;
  const double dlt = DLT;
  const double theta = VERTICAL_IMPLICIT_WEIGHT(b.jw);
  // Row k of column i is element k - 1 of each column pointer (every array
  // here is layer x segment from layer 1).
  double* lower = &VERTICAL_TRIDIAG_LOWER(1, i);
  double* diagonal = &VERTICAL_TRIDIAG_DIAGONAL(1, i);
  double* upper = &VERTICAL_TRIDIAG_UPPER(1, i);
  double* rhs = &VERTICAL_TRIDIAG_RHS(1, i);
  const double* width = &LAYER_BOTTOM_WIDTH(1, i);
  const double* diffusivity = &VERTICAL_MIXING_DIFFUSIVITY(1, i);
  const double* distance = &LAYER_CENTRE_DISTANCE_NEW(1, i);
  const double* velocity = &W(1, i);
  const double* area_new = &CELL_AREA_NEW(1, i);
  const double* t1 = &T1(1, i);
  for (int k = 1; k <= nl; ++k) {
    lower[k - 1] = 0.0;
    diagonal[k - 1] = 0.0;
    upper[k - 1] = 0.0;
    rhs[k - 1] = 0.0;
  }
  // Face k is the lower face of layer k: width a, diffusive conductance d
  // (m/s) and the implicit half of the advection w (m/s).
  auto a = [width](int k) { return width[k - 1]; };
  auto d = [diffusivity, distance](int k) { return diffusivity[k - 1] / distance[k - 1]; };
  auto w = [velocity, theta](int k) { return theta * 0.5 * velocity[k - 1]; };
  // The surface face above KT and the bed face below KBOT are walls: no
  // neighbour couples through them and their terms leave the diagonal, or
  // the cell would exchange heat with a cell at 0 deg C. Heat crosses them
  // only through HEAT_SOURCE.
  for (int k = kt; k <= kb; ++k)
    lower[k - 1] = k == kt ? 0.0 : -(dlt / area_new[k - 1]) * a(k - 1) * (d(k - 1) + w(k - 1));
  for (int k = kt; k <= kb; ++k) upper[k - 1] = k == kb ? 0.0 : dlt / area_new[k - 1] * a(k) * (w(k) - d(k));
  for (int k = kt; k <= kb; ++k) {
    const double r = dlt / area_new[k - 1];
    const double below = k == kb ? 0.0 : a(k) * (d(k) + w(k));
    const double above = k == kt ? 0.0 : a(k - 1) * (d(k - 1) - w(k - 1));
    diagonal[k - 1] = 1.0 + r * (below + above);
  }
  for (int k = kt; k <= kb; ++k) rhs[k - 1] = t1[k - 1];
  TRIDIAGONAL_ELIMINATE(&VERTICAL_TRIDIAG_LOWER(1, i), &VERTICAL_TRIDIAG_DIAGONAL(1, i),
                        &VERTICAL_TRIDIAG_UPPER(1, i), kt, kb, &VERTICAL_TRIDIAG_PIVOT(1, i),
                        &VERTICAL_TRIDIAG_MULTIPLIER(1, i));
  TRIDIAGONAL_SOLVE_ELIMINATED(&VERTICAL_TRIDIAG_PIVOT(1, i), &VERTICAL_TRIDIAG_MULTIPLIER(1, i),
                               &VERTICAL_TRIDIAG_UPPER(1, i), &VERTICAL_TRIDIAG_RHS(1, i), kt, kb, &T1(1, i));
}

}  // namespace

void TEMPERATURE_TRANSPORT() {
  // The four fields of the step. Temperature has no kinetic rate: slot 1 of
  // BOUNDARY_SOURCE_SINK is zero while this runs.
  aim_transport_field(TRANSPORT_OLD_FIELD, T2);
  aim_transport_field(TRANSPORT_NEW_FIELD, T1);
  aim_transport_field(TRANSPORT_BOUNDARY_SOURCE, HEAT_SOURCE);
  aim_transport_field(TRANSPORT_KINETIC_SOURCE, BOUNDARY_SOURCE_SINK, 1);
  const TransportFields fields{&TRANSPORT_OLD_FIELD, &TRANSPORT_NEW_FIELD, &TRANSPORT_BOUNDARY_SOURCE,
                               &TRANSPORT_KINETIC_SOURCE};

  TransportBranch branch = TRANSPORT_LOOP_BRANCH();
  const int cus = branch.cus;
  const int cds = branch.cds;
  const long cells = TRANSPORT_BRANCH_CELLS(branch);

  // One team for the whole branch, which waits once: after the coefficients,
  // which the fluxes of a face read from both its segments.
  RUN_PHASE(cells, [&]() {
    // 1. The coefficients of the step.
    FOR_EACH_SEGMENT_IN_PHASE(cus, cds, cells, [&](int i) { TRANSPORT_COEFFICIENTS_OF_SEGMENT(branch, i); });

    // 2-5. Each thread's block of segments: the fluxes of the start-of-step
    // temperature, the explicit new temperature of every active cell and the
    // implicit vertical part, column by column.
    int lo, hi;
    SEGMENT_BLOCK_OF_THREAD(cus, cds, lo, hi);
    TRANSPORT_SEGMENT_BLOCK(branch, lo, hi, fields, &solve_column, &branch);
  });
  // Where the column loop over I would have left it.
  I = cds >= cus ? cds + 1 : cus;
}

}  // namespace tv
