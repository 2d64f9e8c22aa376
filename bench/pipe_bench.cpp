// Speed of the pipe-flow solver: the steady culvert of the tests (a lateral
// horizontal pipe of D = 1 m, L = 100 m, n = 0.013, K = 0.5 between two
// segments held at 103.0 and 102.0 m, both ends drowned), settled over 300
// model steps of 60 s, then PIPE_FLOW_SOLVER timed over a fixed number of
// internal steps of 12 s, and PIPE_DISCHARGE over model steps with its
// adaptive sub-cycling.
// Prints internal steps per second, the time per internal step, the thread
// count (the pipes run on the model thread alone) and the number of heap
// allocations made during the timed steps.
//
//   pipe_bench [timed internal steps]
#include <atomic>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <new>
#include <string>

#include "common/model_arrays.h"
#include "common/run_state.h"
#include "structures/pipe_flow.h"
#include "structures/pipe_fixture.h"
#include "allocation_counter.h"

// Every heap allocation of the program is counted while `counting` is set.
using tv::bench::allocations;
using tv::bench::counting;

int main(int argc, char** argv) {
  using namespace tv;
  using clock = std::chrono::steady_clock;
  const long steps = argc > 1 ? std::atol(argv[1]) : 2000000;
  if (steps <= 0) {
    std::fprintf(stderr, "usage: pipe_bench [timed internal steps > 0]\n");
    return 2;
  }

  testing::PipePair culvert;
  for (int s = 0; s < 300; ++s) PIPE_DISCHARGE(s, JDAY);  // settle
  std::printf("steady culvert: QPIPE = %.6f m^3/s\n", QPIPE(1));

  // The solver alone, one internal step after another.
  SET_CURRENT_PIPE(1);
  double q = 0.0;
  for (int s = 0; s < 1000; ++s) PIPE_FLOW_SOLVER(103.0, 102.0, q, 1, 12.0, JDAY);  // warm up
  counting = true;
  const auto t0 = clock::now();
  for (long s = 0; s < steps; ++s) PIPE_FLOW_SOLVER(103.0, 102.0, q, 1, 12.0, JDAY);
  const auto t1 = clock::now();
  counting = false;
  const double seconds = std::chrono::duration<double>(t1 - t0).count();
  const long solver_allocations = allocations.exchange(0);

  // The pipe discharge with its adaptive internal steps.
  const long model_steps = steps / 10 > 0 ? steps / 10 : 1;
  const int64_t calls0 = pipe_solver_calls();
  counting = true;
  const auto t2 = clock::now();
  for (long s = 0; s < model_steps; ++s) PIPE_DISCHARGE(1000, JDAY);
  const auto t3 = clock::now();
  counting = false;
  const double discharge_seconds = std::chrono::duration<double>(t3 - t2).count();
  const int64_t internal = pipe_solver_calls() - calls0;

  std::printf("PIPE_FLOW_SOLVER: %ld internal steps in %.3f s: %.0f internal steps/s, %.3f us per step\n", steps,
              seconds, static_cast<double>(steps) / seconds, 1e6 * seconds / static_cast<double>(steps));
  std::printf("PIPE_DISCHARGE: %ld model steps of 60 s, %lld internal steps in %.3f s: %.0f internal steps/s\n",
              model_steps, static_cast<long long>(internal), discharge_seconds,
              static_cast<double>(internal) / discharge_seconds);
  std::printf("threads: 1 (model thread); heap allocations during the timed steps: %ld (solver), %ld (discharge)\n",
              solver_allocations, allocations.load());
  return 0;
}
