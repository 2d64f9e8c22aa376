// LU decomposition of a small dense system and its solve, for the pipe
// solver's linearised continuity and momentum equations.
#pragma once

#include <cstdint>

namespace tv {

// Crout's decomposition with implicit partial pivoting of the n x n matrix a,
// in place. a points to element (1, 1) of a column-major matrix with leading
// dimension ld: element (i, j) is a[(i - 1) + (j - 1) * ld]. Each row is
// scaled by its largest absolute element to choose pivots; in column j the
// row with the largest scaled value at or below the diagonal is the pivot,
// the later row winning a tie, and it is swapped into place. pivot[j - 1]
// receives the row chosen for column j; parity is +1 or -1 by the number of
// swaps. A pivot of exactly 0 is replaced by 1e-20. A row of zeros is not
// detected. The row scales are work space of the calling thread, kept from
// one call to the next, so a call allocates nothing once the thread has
// factored a matrix of this order.
void LU_FACTOR(double* a, int32_t n, int32_t ld, int32_t* pivot, double& parity);

// Solve with the factors of LU_FACTOR: b (n values) is the right-hand side
// and receives the solution. The recorded row swaps are applied while
// substituting forward, which starts at the first non-zero entry.
void LU_SOLVE(const double* a, int32_t n, int32_t ld, const int32_t* pivot, double* b);

}  // namespace tv
