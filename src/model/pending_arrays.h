// Temporary: the schedule arrays the driver reads, until the model-array tables land.
#pragma once

#include "common/model_arrays.h"

namespace tv {
inline Array<Real, 2> SCREEN_OUTPUT_DATES{"SCREEN_OUTPUT_DATES"};
inline Array<Real, 2> SCREEN_OUTPUT_FREQUENCY{"SCREEN_OUTPUT_FREQUENCY"};
inline Array<Integer, 1> SCREEN_OUTPUT_DATE_INDEX{"SCREEN_OUTPUT_DATE_INDEX"};
inline Array<Real, 1> SCREEN_NEXT_OUTPUT_DAY{"SCREEN_NEXT_OUTPUT_DAY"};
inline Array<Integer, 1> WATERBODY_SURFACE_LAYER{"WATERBODY_SURFACE_LAYER"};
}  // namespace tv
