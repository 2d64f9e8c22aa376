// Temporary: the kinetic operations of the generic constituents and the
// suspended solids, until the kinetics unit provides them in their own files.
// Delete with pending_kinetics_operations.cpp once their headers exist.
#pragma once

namespace tv {

// Decay and settling of generic constituent group g (g/m^3/s).
void GENERIC_CONSTITUENT_KINETICS(int g);
// Settling and resuspension of suspended-solids group g (g/m^3/s).
void SUSPENDED_SOLIDS_KINETICS(int g);

}  // namespace tv
