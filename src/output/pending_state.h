// Shared values that the outputs read and whose owners (the cards, the
// initialisation, the hydrodynamics, the sources and sinks, the time-varying
// inputs) have not declared them yet. Each line moves to its owner's header
// when that lands; nothing here is written by the outputs except where the
// outputs own the value's update (the schedules' next days and indices).
#pragma once

#include <cstdint>

#include "boundary/input_files.h"
#include "common/array.h"
#include "common/calendar.h"
#include "common/control_scalars.h"
#include "common/file_names.h"
#include "common/fixed_text.h"
#include "common/initial_state.h"
#include "common/model_arrays.h"
#include "common/option_flags.h"
#include "common/run_scalars.h"

namespace tv {

}  // namespace tv
