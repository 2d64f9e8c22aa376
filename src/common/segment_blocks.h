// The contiguous block of segments that each thread of a team takes, for a
// phase whose threads work through their own segments of several branches
// and several fields without waiting for each other between them.
#pragma once

#include <omp.h>

namespace tv {

// The block lo..hi of first..last that the calling thread takes: inside a
// team, its share in the order of the threads (as a static schedule shares
// them: the first (count mod threads) threads one segment more); outside a
// team, the whole range. lo > hi when the thread gets none.
inline void SEGMENT_BLOCK_OF_THREAD(int first, int last, int& lo, int& hi) {
  if (!omp_in_parallel() || first > last) {
    lo = first;
    hi = last;
    return;
  }
  const int threads = omp_get_num_threads();
  const int t = omp_get_thread_num();
  const int count = last - first + 1;
  const int base = count / threads;
  const int extra = count % threads;
  lo = first + t * base + (t < extra ? t : extra);
  hi = lo + base + (t < extra ? 1 : 0) - 1;
}

}  // namespace tv
