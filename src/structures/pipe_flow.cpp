// Pipe (culvert) flow: the flow through each pipe of circular section between
// two segments, from the water levels at its ends (m), by a one-dimensional
// solution of continuity and momentum on a staggered grid of 7 nodes, with
// Manning friction, a minor loss and the pipe slope; flows in m^3/s, velocities
// in m/s. The solver's work arrays hold one internal step of one pipe; the
// per-pipe arrays carry each pipe's state from step to step. Both sets live from
// the input reader's calls of the allocators to the end of the run.
#include "structures/pipe_flow.h"

#include "common/model_arrays.h"

namespace tv {
namespace {

// Node capacity of the solver's arrays; the grid uses the first 7 nodes.
constexpr int32_t PIPE_NODE_CAPACITY = 19;

// Pipe-flow solver, per node: depths (even nodes) at the new and the old level,
// velocities (odd nodes) at the new and the old level and predicted, hydraulic
// radius (odd nodes), flow area and top width (even nodes), the right-hand side
// (it receives the solution), the linear depth profile, the areas of the new
// depths, the nodal flows, the wetted perimeters, the friction factors, the
// velocity differences of the advective term and the distances of the nodes from
// the upstream end.
Array<Real, 1> CULVERT_DEPTH{"CULVERT_DEPTH"};
Array<Real, 1> CULVERT_DEPTH_OLD{"CULVERT_DEPTH_OLD"};
Array<Real, 1> CULVERT_VELOCITY{"CULVERT_VELOCITY"};
Array<Real, 1> CULVERT_VELOCITY_OLD{"CULVERT_VELOCITY_OLD"};
Array<Real, 1> CULVERT_VELOCITY_PREDICTED{"CULVERT_VELOCITY_PREDICTED"};
Array<Real, 1> CULVERT_HYDRAULIC_RADIUS{"CULVERT_HYDRAULIC_RADIUS"};
Array<Real, 1> CULVERT_AREA{"CULVERT_AREA"};
Array<Real, 1> CULVERT_TOP_WIDTH{"CULVERT_TOP_WIDTH"};
Array<Real, 1> CULVERT_RHS{"CULVERT_RHS"};
Array<Real, 1> CULVERT_LINEAR_DEPTH{"CULVERT_LINEAR_DEPTH"};
Array<Real, 1> CULVERT_NEW_AREA{"CULVERT_NEW_AREA"};
Array<Real, 1> CULVERT_NODAL_FLOW{"CULVERT_NODAL_FLOW"};
Array<Real, 1> CULVERT_WETTED_PERIMETER{"CULVERT_WETTED_PERIMETER"};
Array<Real, 1> CULVERT_FRICTION_FACTOR{"CULVERT_FRICTION_FACTOR"};
Array<Real, 1> CULVERT_VELOCITY_CHANGE{"CULVERT_VELOCITY_CHANGE"};
Array<Real, 1> CULVERT_NODE_DISTANCE{"CULVERT_NODE_DISTANCE"};
// Row chosen as pivot for each column of the factorisation.
Array<Integer, 1> CULVERT_PIVOT{"CULVERT_PIVOT"};
// Depths on the left and right of each velocity node (node x side).
Array<Real, 2> CULVERT_NEIGHBOUR_DEPTH{"CULVERT_NEIGHBOUR_DEPTH"};
// System matrix, leading dimension 19.
Array<Real, 2> CULVERT_MATRIX{"CULVERT_MATRIX"};

// Per pipe: not yet solved; the next solution restarts from the linear depth
// profile; the largest nodal speed of the last solution (m/s).
Array<Logical, 1> PIPE_FIRST_SOLUTION{"PIPE_FIRST_SOLUTION"};
Array<Logical, 1> PIPE_PROFILE_RESET{"PIPE_PROFILE_RESET"};
Array<Real, 1> PIPE_MAX_VELOCITY{"PIPE_MAX_VELOCITY"};

}  // namespace

void ALLOCATE_CULVERT_ARRAYS() {
  for (Array<Real, 1>* a : {&CULVERT_DEPTH, &CULVERT_DEPTH_OLD, &CULVERT_VELOCITY, &CULVERT_VELOCITY_OLD,
                            &CULVERT_VELOCITY_PREDICTED, &CULVERT_HYDRAULIC_RADIUS, &CULVERT_AREA,
                            &CULVERT_TOP_WIDTH, &CULVERT_RHS, &CULVERT_LINEAR_DEPTH, &CULVERT_NEW_AREA,
                            &CULVERT_NODAL_FLOW, &CULVERT_WETTED_PERIMETER, &CULVERT_FRICTION_FACTOR,
                            &CULVERT_VELOCITY_CHANGE, &CULVERT_NODE_DISTANCE})
    a->allocate(PIPE_NODE_CAPACITY);
  CULVERT_PIVOT.allocate(PIPE_NODE_CAPACITY);
  CULVERT_NEIGHBOUR_DEPTH.allocate(PIPE_NODE_CAPACITY, 2);
  CULVERT_MATRIX.allocate(PIPE_NODE_CAPACITY, PIPE_NODE_CAPACITY);
}

void RELEASE_CULVERT_ARRAYS() {
  for (Array<Real, 1>* a : {&CULVERT_DEPTH, &CULVERT_DEPTH_OLD, &CULVERT_VELOCITY, &CULVERT_VELOCITY_OLD,
                            &CULVERT_VELOCITY_PREDICTED, &CULVERT_HYDRAULIC_RADIUS, &CULVERT_AREA,
                            &CULVERT_TOP_WIDTH, &CULVERT_RHS, &CULVERT_LINEAR_DEPTH, &CULVERT_NEW_AREA,
                            &CULVERT_NODAL_FLOW, &CULVERT_WETTED_PERIMETER, &CULVERT_FRICTION_FACTOR,
                            &CULVERT_VELOCITY_CHANGE, &CULVERT_NODE_DISTANCE})
    a->release();
  CULVERT_PIVOT.release();
  CULVERT_NEIGHBOUR_DEPTH.release();
  CULVERT_MATRIX.release();
}

void ALLOCATE_PIPE_ARRAYS() {
  // Preset the previous flow of every pipe (the initialisation later starts the
  // pipe state of the first step from 0).
  PIPE_PREVIOUS_FLOW.fill(0.01);

  // Every pipe starts unsolved, from the linear depth profile.
  PIPE_FIRST_SOLUTION.allocate(NPIPES);
  PIPE_PROFILE_RESET.allocate(NPIPES);
  PIPE_MAX_VELOCITY.allocate(NPIPES);
  PIPE_FIRST_SOLUTION.fill(true);
  PIPE_PROFILE_RESET.fill(true);
  PIPE_MAX_VELOCITY.fill(0.01);
}

void RELEASE_PIPE_ARRAYS() {
  PIPE_FIRST_SOLUTION.release();
  PIPE_PROFILE_RESET.release();
  PIPE_MAX_VELOCITY.release();
}

// Stand-in until the pipe solver is built: QPIPE is left as it is found.
void PIPE_DISCHARGE(int32_t /*nit*/, double /*jday*/) {}

PipeWorkState pipe_work_state(int32_t p) {
  return PipeWorkState{PIPE_FIRST_SOLUTION(p), PIPE_PROFILE_RESET(p), PIPE_MAX_VELOCITY(p)};
}

}  // namespace tv
