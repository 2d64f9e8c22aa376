// Transport of one state variable in one branch: advection and diffusion with
// its external and kinetic sources, then the implicit vertical solve of each
// column, into CONSTITUENT_CONCENTRATION_NEW (g/m^3).
#pragma once

namespace tv {

// The state variable CONSTITUENT_INDEX in the branch of JW, KT,
// CURRENT_UPSTREAM_SEGMENT and CURRENT_DOWNSTREAM_SEGMENT, with the transport
// coefficients and the vertical tridiagonal columns that the temperature step
// of the same step left. Aims the four transport views at the variable's
// slices and overwrites VERTICAL_TRIDIAG_RHS.
void CONSTITUENT_TRANSPORT();

}  // namespace tv
