// Kinetic source and sink of the nitrogen of CBOD group g (g/m^3/s): decay and
// settling.
#include "kinetics/cbod_n_kinetics.h"

namespace tv {

// Stand-in until the operation is built: it writes nothing.
void CBOD_N_KINETICS(int /*g*/) {}

}  // namespace tv
