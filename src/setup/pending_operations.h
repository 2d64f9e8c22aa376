// Temporary: the operations of the transport and kinetics units that the
// initialisation calls, until those units provide them. Delete with
// pending_operations.cpp once transport/transport.h and kinetics/kinetics.h
// declare them.
#pragma once

namespace tv {

// Interpolation weights of the transport scheme for the waterbody JW.
void TRANSPORT();
// Temperature rate multipliers of the cells of the current branch.
void KINETICS();
// Kinetic rates of the cells of the current branch.
void KINETIC_RATES();

}  // namespace tv
