// When a loop of the step runs on a team of threads, and the one form of a
// loop over segments that every subsystem uses, with its forms for the loops
// and the ordered steps of a phase that runs on one team.
//
// Entering a parallel region costs a few microseconds and, on one thread,
// a heap allocation inside the OpenMP runtime; a small grid gains nothing
// from a team. So a loop starts a team only when more than one thread is
// configured, no team is already running at every allowed level, and its
// work (counted in cells) reaches PARALLEL_MIN_CELLS. Below that it runs on
// the calling thread, exactly as the serial code would.
#pragma once

#include <omp.h>

namespace tv {

// Cells of work below which a loop stays on the calling thread.
inline constexpr long PARALLEL_MIN_CELLS = 2000;

inline bool RUN_IN_TEAM(long cells) {
  return cells >= PARALLEL_MIN_CELLS && omp_get_max_threads() > 1 &&
         omp_get_active_level() < omp_get_max_active_levels();
}

// body(i) for i = first..last, on a team with a static schedule (each thread
// one contiguous block) when RUN_IN_TEAM(cells), else in order on the
// calling thread. The body must not depend on another index's result.
template <class Body>
inline void FOR_EACH_SEGMENT(int first, int last, long cells, const Body& body) {
  if (RUN_IN_TEAM(cells)) {
#pragma omp parallel for schedule(static)
    for (int i = first; i <= last; ++i) body(i);
  } else {
    for (int i = first; i <= last; ++i) body(i);
  }
}

// Whether body(i) is true for every i = first..last, each index run once
// (none skipped after a false one), as FOR_EACH_SEGMENT runs them. The answer
// is the same on a team and on the calling thread.
template <class Body>
inline bool ALL_SEGMENTS(int first, int last, long cells, const Body& body) {
  bool all = true;
  if (RUN_IN_TEAM(cells)) {
#pragma omp parallel for schedule(static) reduction(&& : all)
    for (int i = first; i <= last; ++i) all = body(i) && all;
  } else {
    for (int i = first; i <= last; ++i) all = body(i) && all;
  }
  return all;
}

// A phase of several loops on one team: body() on a team when
// RUN_IN_TEAM(cells), else once on the calling thread. Inside the body, each
// loop over segments is a FOR_EACH_SEGMENT_IN_PHASE, which shares its
// segments among the team; the body's other work runs on every thread of the
// team and so must only read shared state (or write what is private).
template <class Body>
inline void RUN_PHASE(long cells, const Body& body) {
  if (RUN_IN_TEAM(cells)) {
#pragma omp parallel
    body();
  } else {
    body();
  }
}

// body(i) for i = first..last. Inside a team (a RUN_PHASE region) the
// segments are shared among its threads with a static schedule, and every
// thread waits at the end of the loop until all segments are done, so that
// the next loop of the phase may read what this one wrote; every thread of
// the team must reach the loop. Outside a team it is FOR_EACH_SEGMENT, so an
// operation whose loops take this form runs on a team of its own when called
// alone.
template <class Body>
inline void FOR_EACH_SEGMENT_IN_PHASE(int first, int last, long cells, const Body& body) {
  if (omp_in_parallel()) {
#pragma omp for schedule(static)
    for (int i = first; i <= last; ++i) body(i);
  } else {
    FOR_EACH_SEGMENT(first, last, cells, body);
  }
}

// body() once. Inside a team (a RUN_PHASE region) one thread runs it while
// the others wait at its end, so that what it writes is seen by the loops of
// the phase after it: a step of the phase that must go in order (a sweep
// along the segments, a boundary column). Every thread of the team must reach
// it, and the body must not hold a FOR_EACH_SEGMENT_IN_PHASE. Outside a team
// it runs on the calling thread.
template <class Body>
inline void SERIAL_IN_PHASE(const Body& body) {
  if (omp_in_parallel()) {
#pragma omp single
    body();
  } else {
    body();
  }
}

// body() once, without a wait at its end. Inside a team one thread runs it
// while the others go on: beside the FOR_EACH_SEGMENT_IN_PHASE that follows
// it (that loop's closing wait is the first that covers what the body
// writes, so the body must neither write what the loop reads or writes nor
// read what it writes, and must not hold a FOR_EACH_SEGMENT_IN_PHASE), or as
// the last step of a RUN_PHASE's body, where the team waits for it at the
// end of the phase. Outside a team it runs on the calling thread.
template <class Body>
inline void SERIAL_WITHOUT_WAIT(const Body& body) {
  if (omp_in_parallel()) {
#pragma omp single nowait
    body();
  } else {
    body();
  }
}

// The block lo..hi of first..last that the calling thread takes, for a phase
// whose threads work through their own segments of several branches and
// fields without waiting for each other between them: inside a team, its
// share in the order of the threads (as a static schedule shares them: the
// first (count mod threads) threads one segment more); outside a team, the
// whole range. lo > hi when the thread gets none.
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
