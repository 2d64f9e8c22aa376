// Switches decoded from the option words at initialisation.
#pragma once

#include "common/array.h"
#include "common/model_arrays.h"

namespace tv {

inline bool MACROPHYTES_ON = false;

}  // namespace tv
