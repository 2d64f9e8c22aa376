// The hydrodynamic waterbody loops of an attempt.
#pragma once


namespace tv {

// Loop 1: boundary columns, wind shear, junction momentum, eddy viscosity,
// friction, momentum terms and the sums of the water-surface equation.
void WATERBODY_LOOP_1();
// Loop 2: per branch the water-surface solve, surface-layer update and new velocities.
void WATERBODY_LOOP_2();

}  // namespace tv
