// One tridiagonal system by the Thomas algorithm, for the implicit vertical
// solutions of a water column.
#pragma once

namespace tv {

// Rows first..last of lower(r) x(r-1) + diagonal(r) x(r) + upper(r) x(r+1) = rhs(r).
// Every array is indexed from 1: pass a pointer to element 1 of the column
// (for a layer x segment array A, &A(1, i)). lower(first) and upper(last) are
// never read; result(first..last) is written and nothing else. dimension is
// the length of the columns (NLAYERS). first > last does nothing.
// The elimination's work space belongs to the calling thread and is kept
// from one call to the next, so that a call allocates nothing once the
// thread has solved a column of this length; no value carries over.
void TRIDIAGONAL_SOLVE(const double* lower, const double* diagonal, const double* upper, const double* rhs,
                       int first, int last, int dimension, double* result);

}  // namespace tv
