// Tridiagonal systems by the Thomas algorithm, for the implicit vertical
// solutions of a water column: one system at a time, or one elimination kept
// and used again for further right-hand sides of the same rows.
#pragma once

namespace tv {

// Rows first..last of lower(r) x(r-1) + diagonal(r) x(r) + upper(r) x(r+1) = rhs(r).
// Every array is indexed from 1: pass a pointer to element 1 of the column
// (for a layer x segment array A, &A(1, i)). lower(first) and upper(last) are
// never read; result(first..last) is written and nothing else. dimension is
// the length of the columns (NLAYERS). first > last does nothing. rhs and
// result may be the same column. A call allocates nothing on the heap for
// columns of up to 512 rows (its work space is on the stack); a longer column
// uses work space of the calling thread, grown once to the longest column.
void TRIDIAGONAL_SOLVE(const double* lower, const double* diagonal, const double* upper, const double* rhs,
                       int first, int last, int dimension, double* result);

// The forward elimination of rows first..last, kept: pivot(r) the eliminated
// diagonal (pivot(first) = diagonal(first)) and multiplier(r) =
// lower(r) / pivot(r-1) for r > first. Indexed from 1 as above; only rows
// first..last are written (multiplier(first) is set to 0).
void TRIDIAGONAL_ELIMINATE(const double* lower, const double* diagonal, const double* upper, int first, int last,
                           double* pivot, double* multiplier);

// The solution of the rows that TRIDIAGONAL_ELIMINATE eliminated, for the
// right-hand side rhs(first..last) into result(first..last), with the same
// operations in the same order as TRIDIAGONAL_SOLVE, so that the result is
// the same bits as solving the rows afresh. rhs and result may be the same
// column.
void TRIDIAGONAL_SOLVE_ELIMINATED(const double* pivot, const double* multiplier, const double* upper,
                                  const double* rhs, int first, int last, double* result);

// TRIDIAGONAL_SOLVE_ELIMINATED of several right-hand sides of the same rows,
// each solved in place: columns[0..count-1], each indexed from 1 as above.
// The columns' recurrences are interleaved a few at a time, so that their
// divisions overlap instead of waiting for each other; every column gets the
// operations of a solve of its own in their order, and so the same bits.
void TRIDIAGONAL_SOLVE_ELIMINATED_IN_PLACE(const double* pivot, const double* multiplier, const double* upper,
                                           double* const* columns, int count, int first, int last);

}  // namespace tv
