// Temperature of a branch at the new level: advection and diffusion of the
// start-of-step temperature T2 (deg C) with the heat sources (deg C m^3/s),
// then the implicit vertical mixing of every column.
#pragma once

namespace tv {

// For branch BRANCH_INDEX of waterbody JW, with KT, CURRENT_UPSTREAM_SEGMENT
// and CURRENT_DOWNSTREAM_SEGMENT set, after the heat sources of every
// waterbody are complete: the transport coefficients of the step, the
// explicit transport of T2 into T1 with HEAT_SOURCE, and per segment one
// tridiagonal solve of rows KT .. KBOT(I) into T1, on one team when the
// branch is large enough. Leaves I changed.
//
// What the constituent step may rely on after the call, for every segment I
// of the branch: the columns I of VERTICAL_TRIDIAG_LOWER, _DIAGONAL and
// _UPPER hold the implicit rows of layers KT .. KBOT(I) and 0 elsewhere, and
// depend only on the geometry, W, VERTICAL_MIXING_DIFFUSIVITY, DLT and
// VERTICAL_IMPLICIT_WEIGHT(JW), not on temperature, so that another field
// solves the same rows with its own right-hand side in
// VERTICAL_TRIDIAG_RHS; VERTICAL_TRIDIAG_PIVOT and _MULTIPLIER hold the
// elimination of those rows (TRIDIAGONAL_ELIMINATE), so that another field
// is solved by TRIDIAGONAL_SOLVE_ELIMINATED with the same bits as a fresh
// solve of the rows. The surface and the bed are closed in these rows
// (a wall, not a neighbour at 0): the sub-diagonal of row KT, the
// super-diagonal of row KBOT(I) and the wall faces' terms of the diagonal are
// 0, so that nothing crosses them but the sources. VERTICAL_TRIDIAG_RHS holds
// the explicit temperature of the step.
void TEMPERATURE_TRANSPORT();

}  // namespace tv
