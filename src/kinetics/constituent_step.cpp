// The constituent part of an accepted step: sources, kinetics and transport of
// every active constituent.
#include "kinetics/constituent_step.h"

namespace tv {

void CONSTITUENT_STEP() {}

}  // namespace tv
