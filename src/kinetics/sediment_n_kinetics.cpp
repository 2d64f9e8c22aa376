// Nitrogen of the organic sediment of each cell (g/m^3): what settles onto the
// bottom, less its decay and burial, plus the nitrate taken up by the sediment.
#include "kinetics/sediment_n_kinetics.h"

namespace tv {

// Stand-in until the operation is built: it writes nothing.
void SEDIMENT_N_KINETICS() {}

}  // namespace tv
