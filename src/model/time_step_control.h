// The stable time step, the decision on an attempt and the restore of a
// rejected one.
#pragma once

#include "model/run_model.h"

namespace tv {

// Loop 3: negative surface-layer test, stable step per cell, accept or reject.
StepDecision TIME_STEP_DECISION();
// Bookkeeping after acceptance: limit counter, depths of layer bottoms and centres.
void ACCEPT_STEP();

}  // namespace tv
