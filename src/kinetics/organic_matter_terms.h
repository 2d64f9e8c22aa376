// Terms that the organic-matter operations and their phosphorus and nitrogen
// share: the organic matter that dying macrophytes give a cell, and the loop
// frame over the cells of the current branch.
#pragma once

#include "common/model_arrays.h"
#include "common/run_state.h"
#include "common/state_layout.h"

namespace tv::organic {

// Mass per time that the dead plants of every macrophyte group on in JW give
// cell (k, i), each group weighted by weight(m), over every column rooted at
// or below the cell (from the water-surface layer in the surface cell),
// divided by the full cell volume: g/m^3/s.
template <class Weight>
double macrophyte_sum(int k, int i, Weight weight) {
  double sum = 0.0;
  const int j0 = k == KT ? KTI(i) : k;
  for (int m = 1; m <= NMACROPHYTEGROUPS; ++m)
    if (MACROPHYTE_GROUP_ON(JW, m))
      for (int j = j0; j <= KBOT(i); ++j)
        sum += weight(m) * MACROPHYTE_MORTALITY(k, i, m) * MACROPHYTE_COLUMN_MASS(j, k, i, m);
  return sum / (SEGMENT_LENGTH(i) * FULL_CELL_AREA(k, i));
}

// Zero the given arrays in every layer of the branch's segments.
template <class... A>
void clear(A&... a) {
  for (int i = CURRENT_UPSTREAM_SEGMENT; i <= CURRENT_DOWNSTREAM_SEGMENT; ++i)
    for (int k = 1; k <= NLAYERS; ++k) ((a(k, i) = 0.0), ...);
}

// Call cell(k, i) for the active cells of the branch, segment by segment.
template <class Cell>
void each_cell(Cell cell) {
  for (int i = CURRENT_UPSTREAM_SEGMENT; i <= CURRENT_DOWNSTREAM_SEGMENT; ++i) {
    const int kb = KBOT(i);
    for (int k = KT; k <= kb; ++k) cell(k, i);
  }
}

}  // namespace tv::organic
