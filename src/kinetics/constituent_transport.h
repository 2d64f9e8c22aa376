// Transport of one state variable in one branch: advection and diffusion with
// its external and kinetic sources, then the implicit vertical solve of each
// column, into CONSTITUENT_CONCENTRATION_NEW (g/m^3).
#pragma once

namespace tv {

// The state variable CONSTITUENT_INDEX in the branch of JW, KT,
// CURRENT_UPSTREAM_SEGMENT and CURRENT_DOWNSTREAM_SEGMENT, with the transport
// coefficients, the vertical tridiagonal columns and their elimination
// (VERTICAL_TRIDIAG_PIVOT, _MULTIPLIER, _UPPER) that the temperature step of
// the same step left. Aims the four transport views at the variable's slices;
// on one team when the branch is large enough.
void CONSTITUENT_TRANSPORT();

// The transport pass of the constituent step: CONSTITUENT_TRANSPORT of every
// active state variable in every branch of every waterbody, in one team when
// the work is large enough, with the same bits. Leaves JW, KT, BRANCH_INDEX,
// CURRENT_UPSTREAM_SEGMENT, CURRENT_DOWNSTREAM_SEGMENT, CONSTITUENT_INDEX,
// ACTIVE_CONSTITUENT_POSITION and the four transport views as loops over the
// waterbodies, branches and variables calling CONSTITUENT_TRANSPORT do.
void TRANSPORT_ALL_CONSTITUENTS();

}  // namespace tv
