// The Thomas algorithm without pivoting: forward elimination of the lower
// diagonal, then back substitution. The pivots of the model's columns are
// diagonally dominant, so no zero pivot is tested.
#include "model/tridiagonal_solve.h"

#include <vector>

namespace tv {

namespace {
// Eliminated diagonal and right-hand side, per thread, grown to the longest
// column the thread has solved.
thread_local std::vector<double> beta_work;
thread_local std::vector<double> gamma_work;
}  // namespace

void TRIDIAGONAL_SOLVE(const double* lower, const double* diagonal, const double* upper, const double* rhs,
                       int first, int last, int dimension, double* result) {
  if (first > last) return;
  const std::size_t n = static_cast<std::size_t>(dimension > last ? dimension : last) + 1;
  if (beta_work.size() < n) {
    beta_work.resize(n);
    gamma_work.resize(n);
  }
  double* beta = beta_work.data();
  double* gamma = gamma_work.data();
  // Row r of the model's 1-based columns is element r-1 of each pointer.
  // forward elimination
  beta[first] = diagonal[first - 1];
  gamma[first] = rhs[first - 1];
  for (int r = first + 1; r <= last; ++r) {
    beta[r] = diagonal[r - 1] - (lower[r - 1] / beta[r - 1]) * upper[r - 2];
    gamma[r] = rhs[r - 1] - (lower[r - 1] / beta[r - 1]) * gamma[r - 1];
  }
  // back substitution
  result[last - 1] = gamma[last] / beta[last];
  for (int r = last - 1; r >= first; --r) result[r - 1] = (gamma[r] - upper[r - 1] * result[r]) / beta[r];
}

}  // namespace tv
