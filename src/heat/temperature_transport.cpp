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
#include "model/tridiagonal_solve.h"
#include "transport/transport.h"

namespace tv {

void TEMPERATURE_TRANSPORT() {
  // The four fields of the step. Temperature has no kinetic rate: slot 1 of
  // BOUNDARY_SOURCE_SINK is zero while this runs.
  aim_transport_field(TRANSPORT_OLD_FIELD, T2);
  aim_transport_field(TRANSPORT_NEW_FIELD, T1);
  aim_transport_field(TRANSPORT_BOUNDARY_SOURCE, HEAT_SOURCE);
  aim_transport_field(TRANSPORT_KINETIC_SOURCE, BOUNDARY_SOURCE_SINK, 1);

  const int jw = JW;
  const int kt = KT;
  const int nl = NLAYERS;
  const double dlt = DLT;
  const double theta = VERTICAL_IMPLICIT_WEIGHT(jw);
  const int cus = CURRENT_UPSTREAM_SEGMENT;
  const int cds = CURRENT_DOWNSTREAM_SEGMENT;
  const long cells = TRANSPORT_BRANCH_CELLS();

  // One team for the whole branch: each operation shares the segments among
  // it and waits for the others before the next one starts.
  RUN_PHASE(cells, [&]() {
    // 1-2. The coefficients of the step and the fluxes of the start-of-step
    // temperature.
    TRANSPORT_HORIZONTAL_COEFFICIENTS();
    TRANSPORT_VERTICAL_COEFFICIENTS();
    TRANSPORT_HORIZONTAL_FLUXES();
    TRANSPORT_VERTICAL_FLUXES();

    // 3-4. The explicit new temperature of every active cell.
    TRANSPORT_EXPLICIT_UPDATE();

    // 5. The implicit vertical part, column by column; the elimination of
    // each column is kept for the constituents of the step.
    FOR_EACH_SEGMENT_IN_PHASE(cus, cds, cells, [&](int i) {
      const int kb = KBOT(i);
      for (int k = 1; k <= nl; ++k) {
        VERTICAL_TRIDIAG_LOWER(k, i) = 0.0;
        VERTICAL_TRIDIAG_DIAGONAL(k, i) = 0.0;
        VERTICAL_TRIDIAG_UPPER(k, i) = 0.0;
        VERTICAL_TRIDIAG_RHS(k, i) = 0.0;
      }
      // Face k is the lower face of layer k: width a, diffusive conductance d
      // (m/s) and the implicit half of the advection w (m/s).
      auto a = [i](int k) { return LAYER_BOTTOM_WIDTH(k, i); };
      auto d = [i](int k) { return VERTICAL_MIXING_DIFFUSIVITY(k, i) / LAYER_CENTRE_DISTANCE_NEW(k, i); };
      auto w = [i, theta](int k) { return theta * 0.5 * W(k, i); };
      // The surface face above KT and the bed face below KBOT are walls: no
      // neighbour couples through them and their terms leave the diagonal, or
      // the cell would exchange heat with a cell at 0 deg C. Heat crosses them
      // only through HEAT_SOURCE.
      for (int k = kt; k <= kb; ++k)
        VERTICAL_TRIDIAG_LOWER(k, i) = k == kt ? 0.0 : -(dlt / CELL_AREA_NEW(k, i)) * a(k - 1) * (d(k - 1) + w(k - 1));
      for (int k = kt; k <= kb; ++k)
        VERTICAL_TRIDIAG_UPPER(k, i) = k == kb ? 0.0 : dlt / CELL_AREA_NEW(k, i) * a(k) * (w(k) - d(k));
      for (int k = kt; k <= kb; ++k) {
        const double r = dlt / CELL_AREA_NEW(k, i);
        const double below = k == kb ? 0.0 : a(k) * (d(k) + w(k));
        const double above = k == kt ? 0.0 : a(k - 1) * (d(k - 1) - w(k - 1));
        VERTICAL_TRIDIAG_DIAGONAL(k, i) = 1.0 + r * (below + above);
      }
      for (int k = kt; k <= kb; ++k) VERTICAL_TRIDIAG_RHS(k, i) = T1(k, i);
      TRIDIAGONAL_ELIMINATE(&VERTICAL_TRIDIAG_LOWER(1, i), &VERTICAL_TRIDIAG_DIAGONAL(1, i),
                            &VERTICAL_TRIDIAG_UPPER(1, i), kt, kb, &VERTICAL_TRIDIAG_PIVOT(1, i),
                            &VERTICAL_TRIDIAG_MULTIPLIER(1, i));
      TRIDIAGONAL_SOLVE_ELIMINATED(&VERTICAL_TRIDIAG_PIVOT(1, i), &VERTICAL_TRIDIAG_MULTIPLIER(1, i),
                                   &VERTICAL_TRIDIAG_UPPER(1, i), &VERTICAL_TRIDIAG_RHS(1, i), kt, kb, &T1(1, i));
    });
  });
  // Where the column loop over I would have left it.
  I = cds >= cus ? cds + 1 : cus;
}

}  // namespace tv
