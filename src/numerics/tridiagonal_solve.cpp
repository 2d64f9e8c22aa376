// The Thomas algorithm without pivoting: forward elimination of the lower
// diagonal, then back substitution. The pivots of the model's columns are
// diagonally dominant, so no zero pivot is tested. The multiplier of a row is
// formed once, by a division, and used for both the diagonal and the
// right-hand side; a kept elimination uses the same stored values, so that a
// second right-hand side is solved with exactly the operations of a fresh
// solve.
#include "numerics/tridiagonal_solve.h"

#include <vector>

namespace tv {

namespace {
// Columns up to this many rows are eliminated in work space on the stack.
constexpr int STACK_ROWS = 512;
// Eliminated diagonal of a longer column, per thread, grown to the longest
// column the thread has solved.
thread_local std::vector<double> long_pivots;
}  // namespace

void TRIDIAGONAL_SOLVE(const double* lower, const double* diagonal, const double* upper, const double* rhs,
                       int first, int last, int dimension, double* result) {
  if (first > last) return;
  double stack_pivots[STACK_ROWS + 1];
  double* beta = stack_pivots;
  if (last > STACK_ROWS) {
    const std::size_t n = static_cast<std::size_t>(dimension > last ? dimension : last) + 1;
    if (long_pivots.size() < n) long_pivots.resize(n);
    beta = long_pivots.data();
  }
  // Row r of the model's 1-based columns is element r-1 of each pointer; the
  // eliminated right-hand side is kept in result.
  // forward elimination
  beta[first] = diagonal[first - 1];
  result[first - 1] = rhs[first - 1];
  for (int r = first + 1; r <= last; ++r) {
    const double m = lower[r - 1] / beta[r - 1];
    beta[r] = diagonal[r - 1] - m * upper[r - 2];
    result[r - 1] = rhs[r - 1] - m * result[r - 2];
  }
  // back substitution
  result[last - 1] = result[last - 1] / beta[last];
  for (int r = last - 1; r >= first; --r) result[r - 1] = (result[r - 1] - upper[r - 1] * result[r]) / beta[r];
}

void TRIDIAGONAL_ELIMINATE(const double* lower, const double* diagonal, const double* upper, int first, int last,
                           double* pivot, double* multiplier) {
  if (first > last) return;
  pivot[first - 1] = diagonal[first - 1];
  multiplier[first - 1] = 0.0;
  for (int r = first + 1; r <= last; ++r) {
    const double m = lower[r - 1] / pivot[r - 2];
    multiplier[r - 1] = m;
    pivot[r - 1] = diagonal[r - 1] - m * upper[r - 2];
  }
}

void TRIDIAGONAL_SOLVE_ELIMINATED(const double* pivot, const double* multiplier, const double* upper,
                                  const double* rhs, int first, int last, double* result) {
  if (first > last) return;
  // forward elimination of the right-hand side
  result[first - 1] = rhs[first - 1];
  for (int r = first + 1; r <= last; ++r) result[r - 1] = rhs[r - 1] - multiplier[r - 1] * result[r - 2];
  // back substitution
  result[last - 1] = result[last - 1] / pivot[last - 1];
  for (int r = last - 1; r >= first; --r) result[r - 1] = (result[r - 1] - upper[r - 1] * result[r]) / pivot[r - 1];
}

namespace {

// N columns of the same kept elimination, interleaved row by row.
template <int N>
void solve_interleaved(const double* pivot, const double* multiplier, const double* upper, double* const* columns,
                       int first, int last) {
  double* x[N];
  for (int f = 0; f < N; ++f) x[f] = columns[f];
  // forward elimination of the right-hand sides
  for (int r = first + 1; r <= last; ++r) {
    const double m = multiplier[r - 1];
    for (int f = 0; f < N; ++f) x[f][r - 1] = x[f][r - 1] - m * x[f][r - 2];
  }
  // back substitution
  for (int f = 0; f < N; ++f) x[f][last - 1] = x[f][last - 1] / pivot[last - 1];
  for (int r = last - 1; r >= first; --r) {
    const double u = upper[r - 1];
    const double p = pivot[r - 1];
    for (int f = 0; f < N; ++f) x[f][r - 1] = (x[f][r - 1] - u * x[f][r]) / p;
  }
}

}  // namespace

void TRIDIAGONAL_SOLVE_ELIMINATED_IN_PLACE(const double* pivot, const double* multiplier, const double* upper,
                                           double* const* columns, int count, int first, int last) {
  if (first > last) return;
  int f = 0;
  for (; f + 4 <= count; f += 4) solve_interleaved<4>(pivot, multiplier, upper, columns + f, first, last);
  switch (count - f) {
    case 3: solve_interleaved<3>(pivot, multiplier, upper, columns + f, first, last); break;
    case 2: solve_interleaved<2>(pivot, multiplier, upper, columns + f, first, last); break;
    case 1: solve_interleaved<1>(pivot, multiplier, upper, columns + f, first, last); break;
    default: break;
  }
}

}  // namespace tv
