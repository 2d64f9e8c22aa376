// TEMPORARY stand-in for the state-variable layout: only the scalars that the
// tables of this branch and the unit allocators size with, so that they build
// before the layout lands. The layout's own header replaces this file whole.
#pragma once

#include <cstdint>

#include "common/array.h"

namespace tv {

inline int32_t NCONSTITUENTS = 0;
inline int32_t NTRIBUTARY_ENTRIES = 0;
inline int32_t NWITHDRAWAL_ENTRIES = 0;
inline int32_t EPIPHYTON_GROUP_EXTENT = 0;
inline int32_t MACROPHYTE_GROUP_EXTENT = 0;
inline int32_t ZOOPLANKTON_GROUP_EXTENT = 0;

// Stand-in for the run-options table row of the same name (per pipe), which the
// pipe unit presets; it goes with this file.
inline Array<double, 1> PIPE_PREVIOUS_FLOW{"PIPE_PREVIOUS_FLOW"};

}  // namespace tv
