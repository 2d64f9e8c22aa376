// Transport of one state variable in one branch, g/m^3: the face fluxes of the
// field at the start of the step, the explicit update with the external
// source (g/s) and the kinetic source (g/m^3/s), then one implicit solve per
// segment column with the vertical diffusion and the implicit share of the
// vertical advection that the temperature step set up for the same step, so
// that every state variable sees the same coefficients as the heat.
#include "kinetics/constituent_transport.h"

#include <algorithm>

#include "common/model_arrays.h"
#include "common/run_state.h"
#include "kinetics/constituent_step.h"
#include "model/tridiagonal_solve.h"
#include "transport/transport.h"

namespace tv {

void CONSTITUENT_TRANSPORT() {
  const int v = CONSTITUENT_INDEX;

  // 1. Face fluxes of the field transported in this step.
  aim_transport_field(TRANSPORT_OLD_FIELD, CONSTITUENT_CONCENTRATION_OLD, v);
  TRANSPORT_HORIZONTAL_FLUXES();
  TRANSPORT_VERTICAL_FLUXES();

  // 2. Explicit new concentrations with the sources of the step.
  aim_transport_field(TRANSPORT_NEW_FIELD, CONSTITUENT_CONCENTRATION_NEW, v);
  aim_transport_field(TRANSPORT_BOUNDARY_SOURCE, BOUNDARY_SOURCE_SINK, v);
  aim_transport_field(TRANSPORT_KINETIC_SOURCE, KINETIC_SOURCE_SINK, v);
  TRANSPORT_EXPLICIT_UPDATE();

  // 3. The explicit result is the right-hand side of every column.
  std::copy(TRANSPORT_NEW_FIELD.begin(), TRANSPORT_NEW_FIELD.end(), VERTICAL_TRIDIAG_RHS.begin());

  // 4. The implicit vertical step of each column, active layers only.
  for (int i = CURRENT_UPSTREAM_SEGMENT; i <= CURRENT_DOWNSTREAM_SEGMENT; ++i)
    TRIDIAGONAL_SOLVE(&VERTICAL_TRIDIAG_LOWER(1, i), &VERTICAL_TRIDIAG_DIAGONAL(1, i), &VERTICAL_TRIDIAG_UPPER(1, i),
                      &VERTICAL_TRIDIAG_RHS(1, i), KT, KBOT(i), NLAYERS, &TRANSPORT_NEW_FIELD(1, i));
}

}  // namespace tv
