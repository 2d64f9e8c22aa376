// Pipes: the flow (m^3/s) through each culvert from the water levels at its
// ends, moved from the giving segment to the receiving one, with the pipe
// solver's state saved for a repeated attempt.
#include <algorithm>

#include "common/model_arrays.h"
#include "common/run_state.h"
#include "structures/pipe_flow.h"
#include "structures/structure_stages.h"
#include "structures/transfer_structure_flow.h"

namespace tv {

namespace {

template <class A>
void save(const A& from, A& to) {
  std::copy(from.begin(), from.end(), to.begin());
}

// The pipe solver's state at the start of the attempt, which a rejected
// attempt puts back before it is repeated.
void save_pipe_solver_state() {
  save(PIPE_NODE_DEPTH, PIPE_NODE_DEPTH_SAVED);
  save(PIPE_NODE_VELOCITY, PIPE_NODE_VELOCITY_SAVED);
  save(PIPE_NODE_VELOCITY_OLD, PIPE_NODE_VELOCITY_OLD_SAVED);
  save(PIPE_NODE_DEPTH_OLD, PIPE_NODE_DEPTH_OLD_SAVED);
  save(PIPE_TIME_STEP, PIPE_TIME_STEP_SAVED);
  save(PIPE_PREVIOUS_FLOW, PIPE_PREVIOUS_FLOW_SAVED);
  // The unit's own flags and largest speeds, so that a redone attempt starts
  // the pipes from the same state as the rejected one.
  SAVE_PIPE_UNIT_STATE();
}

}  // namespace

void PIPE_STAGE() {
  save_pipe_solver_state();
  PIPE_DISCHARGE(NIT, JDAY);
  // Every pipe in index order, zero flow included.
  for (int32_t p = 1; p <= NPIPES; ++p) TRANSFER_STRUCTURE_FLOW(StructureType::pipe, p);
}

}  // namespace tv
