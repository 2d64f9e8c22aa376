// The constituent part of an accepted step: the kinetics of every branch, the
// external sources, the kinetic-flux sums and the transport of every active
// state variable (concentrations in g/m^3).
#pragma once

#include <cstdint>

namespace tv {

// Context of the constituent operations, set by the step before it calls into
// a branch: the state-variable number being dispatched, given its sources or
// transported, and its position in ACTIVE_CONSTITUENT_LIST.
inline int32_t CONSTITUENT_INDEX = 0;
inline int32_t ACTIVE_CONSTITUENT_POSITION = 0;

// Once per accepted step with constituents on, after the temperature step.
// Sets JW, KT, BRANCH_INDEX, CURRENT_UPSTREAM_SEGMENT, CURRENT_DOWNSTREAM_SEGMENT
// and the two scalars above, and leaves them at their last values.
void CONSTITUENT_STEP();

}  // namespace tv
