// Kinetic source and sink of the phosphorus of CBOD group g (g/m^3/s): decay
// and settling.
#include "kinetics/cbod_p_kinetics.h"

namespace tv {

// Stand-in until the operation is built: it writes nothing.
void CBOD_P_KINETICS(int /*g*/) {}

}  // namespace tv
