// Work positions of the splitting of the graph.npt names into short names and
// units: the first and last column of the unit within a long name. They keep
// the values of the last name processed.
#pragma once

#include <cstdint>

namespace tv {

inline int32_t NAME_UNITS_START = 0;
inline int32_t NAME_UNITS_END = 0;

}  // namespace tv
