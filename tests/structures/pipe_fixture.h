// Test helper: two zero-slope branches of one waterbody (segments 2-3 and
// 6-7, with their boundary segments) joined by pipes whose ends stand in
// segment 3 of branch 1 and segment 6 of branch 2, every water level set by
// hand. The pipe state starts as the input reader and the initialisation
// leave it; no grid geometry is built, since the pipes read only the levels.
// The pair lives in a scratch directory of its own, where culvert.wrn goes.
#pragma once

#include "common/model_arrays.h"
#include "common/option_flags.h"
#include "common/run_state.h"
#include "common/units.h"
#include "setup/grid_fixture.h"
#include "structures/pipe_flow.h"
#include "test_support.h"

namespace tv::testing {

constexpr int PIPE_UP_SEGMENT = 3;
constexpr int PIPE_DOWN_SEGMENT = 6;

inline DimensionTuple pipe_dimensions(int pipes) {
  DimensionTuple d;
  d.waterbodies = 1;
  d.branches = 2;
  d.segments = 8;
  d.layers = 4;
  d.pipes = pipes;
  d.datesmax = 1;
  return d;
}

class PipePair {
 public:
  explicit PipePair(int pipes = 1) : arrays_(pipe_dimensions(pipes)) {
    waterbody(1, 1, 2, 95.0, 1);
    branch(1, 2, 3);
    branch(2, 6, 7);
    CUS(1) = 2;
    CUS(2) = 6;
    for (int i = 1; i <= NSEGMENTS; ++i) SEGMENT_LENGTH(i) = 100.0;
    ALLOCATE_CULVERT_ARRAYS();
    ALLOCATE_PIPE_ARRAYS();
    // The initialisation starts every run's pipe state from 0.
    PIPE_PREVIOUS_FLOW.fill(0.0);
    for (int p = 1; p <= NPIPES; ++p)
      pipe(p, 100.0, 100.0, 1.0, 100.0, 0.013, 0.5);
    levels(103.0, 102.0);
    DLT = 60.0;
    JDAY = 123.5;
    PIPES_PRESENT = NPIPES > 0;
    set_pipe_solver_fault(PipeSolverFault::none);
  }
  ~PipePair() {
    set_pipe_solver_fault(PipeSolverFault::none);
    PIPES_PRESENT = false;
    units::close_all();
  }
  PipePair(const PipePair&) = delete;
  PipePair& operator=(const PipePair&) = delete;

  // A lateral pipe from segment 3 to segment 6 with its inverts, diameter,
  // length (m), Manning's n and minor-loss coefficient.
  static void pipe(int p, double eu, double ed, double d, double l, double n, double k) {
    PIPE_UPSTREAM_SEGMENT(p) = PIPE_UP_SEGMENT;
    PIPE_DOWNSTREAM_SEGMENT(p) = PIPE_DOWN_SEGMENT;
    PIPE_UPSTREAM_BRANCH(p) = 1;
    PIPE_DOWNSTREAM_BRANCH(p) = 2;
    PIPE_UPSTREAM_WATERBODY(p) = 1;
    PIPE_DOWNSTREAM_WATERBODY(p) = 1;
    PIPE_LATERAL(p) = true;
    PIPE_UPSTREAM_INVERT(p) = eu;
    PIPE_DOWNSTREAM_INVERT(p) = ed;
    PIPE_DIAMETER(p) = d;
    PIPE_LENGTH(p) = l;
    PIPE_MANNING_N(p) = n;
    PIPE_MINOR_LOSS(p) = k;
  }

  // The water levels at the pipes' upstream and downstream segments, m.
  static void levels(double up, double down) {
    ELWS(PIPE_UP_SEGMENT) = up;
    ELWS(PIPE_DOWN_SEGMENT) = down;
  }

 private:
  ScratchDir dir_;
  ModelArrays arrays_;
};

}  // namespace tv::testing
