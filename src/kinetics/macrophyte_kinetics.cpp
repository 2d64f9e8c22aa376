// Macrophytes of group m in the columns of each segment (g/m^3 and g): growth,
// respiration, mortality and upward spread.
#include "kinetics/macrophyte_kinetics.h"

namespace tv {

// Stand-in until the operation is built: it writes nothing.
void MACROPHYTE_KINETICS(int /*m*/) {}

}  // namespace tv
