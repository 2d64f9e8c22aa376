// Epiphyton of group e on the cell surfaces (g/m^2): growth, respiration,
// excretion, mortality and burial.
#include "kinetics/epiphyton_kinetics.h"

namespace tv {

// Stand-in until the operation is built: it writes nothing.
void EPIPHYTON_KINETICS(int /*e*/) {}

}  // namespace tv
