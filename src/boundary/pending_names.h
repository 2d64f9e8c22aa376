// Temporary: names the time-varying inputs read that other units declare, until
// those land (the presence flags, the active constituent count and the
// per-outlet outflows sized at initialisation).
// Delete this file and its include once they are on main.
#pragma once

#include <cstdint>

#include "common/array.h"
#include "common/model_arrays.h"

namespace tv {

inline bool TRIBUTARIES_PRESENT = false;
inline bool GATES_PRESENT = false;
inline int32_t NACTIVE_CONSTITUENTS = 0;
inline Array<Real, 2> QSTR{"QSTR"};

}  // namespace tv
