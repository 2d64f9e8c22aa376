// Temporary: the run-wide values that the earlier phases of the
// initialisation declare and set (the extremes of the grid, the counts of the
// active lists, the presence flags). Delete once those phases are in; their
// headers declare the same names.
#pragma once

#include <cstdint>

namespace tv {

inline int32_t NACTIVE_CONSTITUENTS = 0;
inline int32_t NACTIVE_CELLS = 0;

inline double MIN_LAYER_THICKNESS = 1.0e10;
inline double MIN_SEGMENT_LENGTH = 1.0e10;
inline double MAX_LAYER_THICKNESS = 0.0;
inline double MAX_SEGMENT_LENGTH = 0.0;

inline bool BARRIERS_PRESENT = false;
inline bool TRIBUTARIES_PRESENT = false;
inline bool WITHDRAWALS_PRESENT = false;

}  // namespace tv
