// Dense LU decomposition with implicit (row-scaled) partial pivoting and the
// forward and back substitution that go with it. The pivot choice uses each
// row's scale only; the rows themselves are swapped in the matrix, so the
// factors L (unit diagonal, below) and U (on and above the diagonal) overlay
// the matrix of the permuted rows.
#include "structures/lu_factor.h"

#include <cmath>
#include <cstddef>
#include <vector>

namespace tv {

namespace {
// One over the largest absolute element of each row, per thread, grown to the
// largest order the thread has factored.
thread_local std::vector<double> row_scale;
}  // namespace

void LU_FACTOR(double* a, int32_t n, int32_t ld, int32_t* pivot, double& parity) {
  auto at = [a, ld](int32_t i, int32_t j) -> double& {
    return a[static_cast<std::ptrdiff_t>(i - 1) + static_cast<std::ptrdiff_t>(j - 1) * ld];
  };
  if (row_scale.size() < static_cast<std::size_t>(n) + 1) row_scale.resize(static_cast<std::size_t>(n) + 1);
  double* scale = row_scale.data();

  parity = 1.0;
  for (int32_t i = 1; i <= n; ++i) {
    double big = 0.0;
    for (int32_t j = 1; j <= n; ++j) {
      const double v = std::fabs(at(i, j));
      if (v > big) big = v;
    }
    scale[i] = 1.0 / big;
  }

  for (int32_t j = 1; j <= n; ++j) {
    // U above the diagonal.
    for (int32_t i = 1; i < j; ++i) {
      double sum = at(i, j);
      for (int32_t k = 1; k < i; ++k) sum -= at(i, k) * at(k, j);
      at(i, j) = sum;
    }
    // The diagonal and below, and the pivot of the column.
    double big = 0.0;
    int32_t imax = j;
    for (int32_t i = j; i <= n; ++i) {
      double sum = at(i, j);
      for (int32_t k = 1; k < j; ++k) sum -= at(i, k) * at(k, j);
      at(i, j) = sum;
      const double dum = scale[i] * std::fabs(sum);
      if (dum >= big) {
        big = dum;
        imax = i;
      }
    }
    if (j != imax) {
      for (int32_t k = 1; k <= n; ++k) {
        const double dum = at(imax, k);
        at(imax, k) = at(j, k);
        at(j, k) = dum;
      }
      parity = -parity;
      scale[imax] = scale[j];
    }
    pivot[j - 1] = imax;
    if (at(j, j) == 0.0) at(j, j) = 1.0e-20;
    if (j != n) {
      const double dum = 1.0 / at(j, j);
      for (int32_t i = j + 1; i <= n; ++i) at(i, j) *= dum;
    }
  }
}

void LU_SOLVE(const double* a, int32_t n, int32_t ld, const int32_t* pivot, double* b) {
  auto at = [a, ld](int32_t i, int32_t j) {
    return a[static_cast<std::ptrdiff_t>(i - 1) + static_cast<std::ptrdiff_t>(j - 1) * ld];
  };
  // Forward substitution with the row swaps, from the first non-zero entry.
  int32_t first = 0;
  for (int32_t i = 1; i <= n; ++i) {
    const int32_t ip = pivot[i - 1];
    double sum = b[ip - 1];
    b[ip - 1] = b[i - 1];
    if (first != 0) {
      for (int32_t j = first; j < i; ++j) sum -= at(i, j) * b[j - 1];
    } else if (sum != 0.0) {
      first = i;
    }
    b[i - 1] = sum;
  }
  // Back substitution.
  for (int32_t i = n; i >= 1; --i) {
    double sum = b[i - 1];
    for (int32_t j = i + 1; j <= n; ++j) sum -= at(i, j) * b[j - 1];
    b[i - 1] = sum / at(i, i);
  }
}

}  // namespace tv
