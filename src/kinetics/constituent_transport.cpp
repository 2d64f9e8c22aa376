// Transport of one state variable in one branch, g/m^3: the face fluxes of the
// field at the start of the step, the explicit update with the external
// source (g/s) and the kinetic source (g/m^3/s), then one implicit solve per
// segment column with the vertical diffusion and the implicit share of the
// vertical advection that the temperature step set up for the same step, so
// that every state variable sees the same coefficients as the heat. The
// temperature step has eliminated those rows once; each state variable only
// carries its own right-hand side through the kept elimination.
#include "kinetics/constituent_transport.h"

#include "common/model_arrays.h"
#include "common/parallel_loop.h"
#include "common/run_state.h"
#include "kinetics/constituent_step.h"
#include "model/tridiagonal_solve.h"
#include "transport/transport.h"

namespace tv {

void CONSTITUENT_TRANSPORT() {
  const int v = CONSTITUENT_INDEX;

  // The fields of the step: the variable's two levels and its sources.
  aim_transport_field(TRANSPORT_OLD_FIELD, CONSTITUENT_CONCENTRATION_OLD, v);
  aim_transport_field(TRANSPORT_NEW_FIELD, CONSTITUENT_CONCENTRATION_NEW, v);
  aim_transport_field(TRANSPORT_BOUNDARY_SOURCE, BOUNDARY_SOURCE_SINK, v);
  aim_transport_field(TRANSPORT_KINETIC_SOURCE, KINETIC_SOURCE_SINK, v);

  const int kt = KT;
  const int cus = CURRENT_UPSTREAM_SEGMENT;
  const int cds = CURRENT_DOWNSTREAM_SEGMENT;
  const long cells = TRANSPORT_BRANCH_CELLS();

  // One team for the whole branch: each operation shares the segments among
  // it and waits for the others before the next one starts.
  RUN_PHASE(cells, [&]() {
    // 1. Face fluxes of the field transported in this step.
    TRANSPORT_HORIZONTAL_FLUXES();
    TRANSPORT_VERTICAL_FLUXES();

    // 2. Explicit new concentrations with the sources of the step.
    TRANSPORT_EXPLICIT_UPDATE();

    // 3-4. The implicit vertical step of each column, active layers only:
    // the explicit result is the right-hand side, solved in place.
    FOR_EACH_SEGMENT_IN_PHASE(cus, cds, cells, [&](int i) {
      TRIDIAGONAL_SOLVE_ELIMINATED(&VERTICAL_TRIDIAG_PIVOT(1, i), &VERTICAL_TRIDIAG_MULTIPLIER(1, i),
                                   &VERTICAL_TRIDIAG_UPPER(1, i), &TRANSPORT_NEW_FIELD(1, i), kt, KBOT(i),
                                   &TRANSPORT_NEW_FIELD(1, i));
    });
  });
}

}  // namespace tv
