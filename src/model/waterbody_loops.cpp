// The hydrodynamic waterbody loops of an attempt.
#include "model/waterbody_loops.h"

namespace tv {

void WATERBODY_LOOP_1() {}

void WATERBODY_LOOP_2() {}

}  // namespace tv
