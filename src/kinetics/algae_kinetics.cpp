// Kinetic source and sink of algal group g (g/m^3/s): growth, respiration,
// excretion, mortality, settling and grazing.
#include "kinetics/algae_kinetics.h"

namespace tv {

// Stand-in until the operation is built: it writes nothing.
void ALGAE_KINETICS(int /*g*/) {}

}  // namespace tv
