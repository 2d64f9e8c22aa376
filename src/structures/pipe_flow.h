// Pipe (culvert) flow between two segments: the flow through every pipe in a
// trial step (m^3/s), the pipe-flow solver that sub-cycles it, the solver's
// work arrays and the per-pipe state of the pipe unit, with their lifetime
// operations and the save and restore of that state for a repeated attempt.
#pragma once

#include <cstdint>

#include "common/model_arrays.h"

namespace tv {

// Per pipe: not yet solved; the next solution restarts from the linear depth
// profile; the largest nodal speed of the last solution (m/s). The solver's
// own state from step to step, which a restart file carries with the node
// arrays.
inline Array<Logical, 1> PIPE_FIRST_SOLUTION{"PIPE_FIRST_SOLUTION"};
inline Array<Logical, 1> PIPE_PROFILE_RESET{"PIPE_PROFILE_RESET"};
inline Array<Real, 1> PIPE_MAX_VELOCITY{"PIPE_MAX_VELOCITY"};

// Allocate the pipe-flow solver's work arrays (fixed node capacity 19, whatever
// the number of pipes).
void ALLOCATE_CULVERT_ARRAYS();
// Free them; safe when nothing was allocated and when called twice.
void RELEASE_CULVERT_ARRAYS();

// Preset the previous flow of every pipe to 0.01 m^3/s and allocate the per-pipe
// flags and largest nodal speeds: every pipe unsolved, to start from the linear
// depth profile, with a speed of 0.01 m/s. Their copies for a repeated attempt
// are allocated beside them.
void ALLOCATE_PIPE_ARRAYS();
// Free the per-pipe arrays; safe when nothing was allocated and when called twice.
void RELEASE_PIPE_ARRAYS();

// The flow QPIPE (m^3/s, positive from the upstream to the downstream segment)
// of every pipe for the trial step DLT, from the water levels ELWS at its two
// ends: 0 for a dry pipe, otherwise the time average over internal steps of
// the pipe-flow solver, with the lower end held at critical depth while it is
// not drowned. The flow into an inlet that is not submerged is at most its
// inlet-control flow (INLET_CONTROL_FLOW of the head over the inlet invert
// and the pipe's minor loss): where a solution passes more, its velocities
// are scaled down to pass that flow. nit (the accepted steps) switches the
// adaptive internal step on when it is not 0; jday only dates warning
// records. Also sets PIPE_PREVIOUS_FLOW and the pipes' node state. A solution
// that is not finite, or a sub-cycle that has not ended after 1 000 000
// internal steps, gives the pipe no flow for the step, a culvert.wrn record
// and a restart from still water in the next step.
void PIPE_DISCHARGE(int32_t nit, double jday);

// Make pipe p (1..NPIPES) the pipe that the solver works on: its diameter,
// length, roughness, minor loss and inverts, and its node spacing.
void SET_CURRENT_PIPE(int32_t p);

// The end of a pipe whose level is held at the critical depth over its
// invert, if any.
enum class PipeHeldEnd { none, upstream, downstream };

// One internal step dt (s) of the flow through the current pipe j, with water
// levels E1 and E2 (m) imposed at its upstream and downstream ends: continuity
// and momentum on 7 staggered nodes, linearised and weighted 0.55 towards the
// new level, solved once. flow receives the mean flow of the new state (m^3/s).
// The depth beyond an end is its level over the virtual invert half a spacing
// beyond it, except at a held end, whose level is the critical depth over the
// end's own invert and whose depth is that critical depth, and at the other
// end of a held pipe while it is not submerged, whose depth is its head over
// its own invert. Depths at or below zero are smoothed to the linear profile
// between the ends, with one culvert.wrn record dated jday. Returns false,
// storing nothing, when the new state is not finite.
bool PIPE_FLOW_SOLVER(double E1, double E2, double& flow, int32_t j, double dt, double jday,
                      PipeHeldEnd held = PipeHeldEnd::none);

// The adaptive internal step (s) at elapsed time t (s) of a model step dlt (s)
// for a node spacing dx (m) and a largest nodal speed max_velocity (m/s): a
// Courant number of 0.8, the remainder of the step when it is shorter, and
// half the remainder when less than two steps are left. A pipe at rest takes
// the whole remainder.
double PIPE_INTERNAL_STEP(double dlt, double t, double dx, double max_velocity);

// Keep, at the start of an attempt, the pipe unit's own state that the solver
// changes (first-solution and profile-reset flags, largest nodal speeds), and
// put it back before a rejected attempt is redone. The node arrays, the
// internal steps and the previous flows have saved copies of their own among
// the model arrays.
void SAVE_PIPE_UNIT_STATE();
void RESTORE_PIPE_UNIT_STATE();

// For tests: the per-pipe state of pipe p (1..NPIPES).
struct PipeWorkState {
  bool first_solution;
  bool profile_reset;
  double max_velocity;
};
PipeWorkState pipe_work_state(int32_t p);
void set_pipe_work_state(int32_t p, const PipeWorkState& s);

// For tests: the number of solver calls made so far in the process.
int64_t pipe_solver_calls();

// For tests: make the solver fail on purpose. velocity_not_a_number puts a
// NaN into the solved velocity of node 1; sub_cycle_stalls reports a still
// pipe with a speed of 1e300 m/s, so that the adaptive steps that follow
// collapse to nothing.
enum class PipeSolverFault { none, velocity_not_a_number, sub_cycle_stalls };
void set_pipe_solver_fault(PipeSolverFault fault);

}  // namespace tv
