// Test helper: set the dimension counts of cards 1-4 and the layout scalars that
// follow from them, as the reader and the layout would, so that a test can size
// the model arrays and the units' work arrays without a control file.
#pragma once

#include <algorithm>
#include <cstdint>

#include "common/model_arrays.h"
#include "dimension_tuple.h"

namespace tv::testing {

inline void set_dimensions_and_layout(const DimensionTuple& d) {
  set_dimensions(d);
  // The layout, by hand: 22 fixed positions plus the groups that are state variables.
  NCONSTITUENTS = 22 + d.generic + d.suspended_solids + 3 * d.cbod + d.algal + d.zooplankton;
  const int32_t structures = d.gates + d.spillways + d.pipes + d.pumps;
  NTRIBUTARY_ENTRIES = d.tributaries + structures;
  NWITHDRAWAL_ENTRIES = d.withdrawals + structures;
  EPIPHYTON_GROUP_EXTENT = std::max(1, d.epiphyton);
  MACROPHYTE_GROUP_EXTENT = std::max(1, d.macrophyte);
  ZOOPLANKTON_GROUP_EXTENT = std::max(1, d.zooplankton);
}

}  // namespace tv::testing
