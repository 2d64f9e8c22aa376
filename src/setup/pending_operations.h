// Temporary: the operations of the kinetics unit that the initialisation
// calls, until that unit provides them. Delete with pending_operations.cpp
// once kinetics/kinetics.h declares them.
#pragma once

namespace tv {

// Temperature rate multipliers of the cells of the current branch.
void KINETICS();
// Kinetic rates of the cells of the current branch.
void KINETIC_RATES();

}  // namespace tv
