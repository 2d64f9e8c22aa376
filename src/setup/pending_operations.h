// Temporary: the operation of the transport unit that the initialisation
// calls, until that unit provides it. Delete with pending_operations.cpp once
// transport/transport.h declares it.
#pragma once

namespace tv {

// Interpolation weights of the transport scheme for the waterbody JW.
void TRANSPORT();

}  // namespace tv
