// Algebraic closures of the vertical eddy viscosity: the unstratified
// viscosity (m^2/s) of one interface of a segment's face, by the waterbody's
// closure word.
#pragma once

namespace tv {

// Interface K (between layers K and K+1) of the face of segment I, branch
// BRANCH_INDEX, waterbody JW. The call for K = KT comes first for each
// segment: it computes the column's depths and friction velocity.
double MIXING_LENGTH_CLOSURES();

// The once-per-run note for every branch that slopes upwards in a waterbody
// whose closure takes a friction velocity from the bottom slope.
void NOTE_UPSLOPE_BRANCHES();

}  // namespace tv
