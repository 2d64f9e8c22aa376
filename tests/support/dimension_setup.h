// Test helper: set the dimension counts of cards 1-4 and the layout scalars that
// follow from them, as the reader and the layout would, so that a test can size
// the model arrays and the units' work arrays without a control file.
#pragma once

#include <algorithm>
#include <cstdint>

#include "common/dimensions.h"
#include "common/model_arrays.h"

namespace tv::test {

struct Dimensions {
  int32_t waterbodies = 0, branches = 0, segments = 0, layers = 0;
  int32_t tributaries = 0, structmax = 0, barrier_ranges = 0, withdrawals = 0;
  int32_t gates = 0, spillways = 0, pipes = 0, pumps = 0;
  int32_t generic = 0, suspended_solids = 0, algae = 0, epiphyton = 0, cbod = 0, macrophytes = 0,
          zooplankton = 0;
  int32_t datesmax = 0;
};

inline void set_dimensions(const Dimensions& d) {
  NWATERBODIES = d.waterbodies;
  NBRANCHES = d.branches;
  NSEGMENTS = d.segments;
  NLAYERS = d.layers;
  NTRIBUTARIES = d.tributaries;
  NSTRUCTMAX = d.structmax;
  NBARRIER_RANGES = d.barrier_ranges;
  NWITHDRAWALS = d.withdrawals;
  NGATES = d.gates;
  NSPILLWAYS = d.spillways;
  NPIPES = d.pipes;
  NPUMPS = d.pumps;
  NGENERIC = d.generic;
  NSUSPENDED_SOLIDS = d.suspended_solids;
  NALGALGROUPS = d.algae;
  NEPIPHYTONGROUPS = d.epiphyton;
  NCBODGROUPS = d.cbod;
  NMACROPHYTEGROUPS = d.macrophytes;
  NZOOPLANKTONGROUPS = d.zooplankton;
  NDATESMAX = d.datesmax;
  // The layout, by hand: 22 fixed positions plus the groups that are state variables.
  NCONSTITUENTS = 22 + d.generic + d.suspended_solids + 3 * d.cbod + d.algae + d.zooplankton;
  const int32_t structures = d.gates + d.spillways + d.pipes + d.pumps;
  NTRIBUTARY_ENTRIES = d.tributaries + structures;
  NWITHDRAWAL_ENTRIES = d.withdrawals + structures;
  EPIPHYTON_GROUP_EXTENT = std::max(1, d.epiphyton);
  MACROPHYTE_GROUP_EXTENT = std::max(1, d.macrophytes);
  ZOOPLANKTON_GROUP_EXTENT = std::max(1, d.zooplankton);
}

}  // namespace tv::test
