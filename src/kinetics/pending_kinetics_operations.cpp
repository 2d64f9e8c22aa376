// Temporary stand-ins: see pending_kinetics_operations.h.
#include "kinetics/pending_kinetics_operations.h"

namespace tv {

void GENERIC_CONSTITUENT_KINETICS(int /*g*/) {}  // stand-in: writes nothing
void SUSPENDED_SOLIDS_KINETICS(int /*g*/) {}     // stand-in: writes nothing

}  // namespace tv
