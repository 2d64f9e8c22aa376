// The implicit free-surface step of one branch: the water-surface deviation Z
// of every segment, m, positive downwards from the top of the surface layer,
// from the continuity and momentum sums of the first waterbody loop.
#pragma once

namespace tv {

// Branch BRANCH_INDEX of waterbody JW (surface layer KT), segments
// CURRENT_UPSTREAM_SEGMENT..CURRENT_DOWNSTREAM_SEGMENT: Z of the two boundary
// segments from the branch's end kinds, one tridiagonal row per segment,
// solved by elimination and back substitution on the persistent Z_EQ_ arrays,
// then the boundary values after the solve. Also sets QIN of a branch that
// continues another branch, and ELWS and KTI of an internal-head boundary
// segment.
void SOLVE_WATER_SURFACE();

// KTI(i), the layer that holds the surface ELWS(i): the deepest layer whose
// top lies above the surface, never above layer 2 and never below KBOT(i).
void FIND_SURFACE_LAYER(int i);

}  // namespace tv
