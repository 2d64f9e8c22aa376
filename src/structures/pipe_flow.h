// Pipe (culvert) flow between two segments: the pipe-flow solver's work arrays
// and the per-pipe state of the pipe unit, with their lifetime operations.
#pragma once

#include <cstdint>

namespace tv {

// Allocate the pipe-flow solver's work arrays (fixed node capacity 19, whatever
// the number of pipes).
void ALLOCATE_CULVERT_ARRAYS();
// Free them; safe when nothing was allocated and when called twice.
void RELEASE_CULVERT_ARRAYS();

// Preset the previous flow of every pipe to 0.01 m^3/s and allocate the per-pipe
// flags and largest nodal speeds: every pipe unsolved, to start from the linear
// depth profile, with a speed of 0.01 m/s.
void ALLOCATE_PIPE_ARRAYS();
// Free the per-pipe arrays; safe when nothing was allocated and when called twice.
void RELEASE_PIPE_ARRAYS();

// The flow QPIPE (m^3/s) of every pipe from the water levels at its ends, with
// NIT the count of accepted steps and JDAY the day of the attempt.
void PIPE_DISCHARGE(int32_t nit, double jday);

// For tests: the per-pipe state of pipe p (1..NPIPES).
struct PipeWorkState {
  bool first_solution;
  bool profile_reset;
  double max_velocity;
};
PipeWorkState pipe_work_state(int32_t p);

}  // namespace tv
