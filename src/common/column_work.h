// The amount of work (in cells) of a loop over the columns of the current
// waterbody, by which the loop decides whether a team of threads pays.
#pragma once

#include <algorithm>

#include "common/dimensions.h"
#include "common/run_state.h"

namespace tv {

// Columns first .. last from the surface layer KT down to the last layer.
inline long COLUMN_CELLS(int first, int last) {
  return static_cast<long>(std::max(0, last - first + 1)) * std::max(0, NLAYERS - KT + 1);
}

}  // namespace tv
