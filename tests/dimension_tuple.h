// A tuple of the counts of cards 1-4, set into the model's dimensions by the
// tests that size the model arrays.
#pragma once

#include <cstdint>

#include "common/dimensions.h"

namespace tv::testing {

struct DimensionTuple {
  int32_t waterbodies = 0, branches = 0, segments = 0, layers = 0;
  int32_t tributaries = 0, structmax = 0, barrier_ranges = 0, withdrawals = 0;
  int32_t gates = 0, spillways = 0, pipes = 0, pumps = 0;
  int32_t generic = 0, suspended_solids = 0, algal = 0, epiphyton = 0, cbod = 0, macrophyte = 0,
          zooplankton = 0;
  int32_t datesmax = 0;
};

inline void set_dimensions(const DimensionTuple& d) {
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
  NALGALGROUPS = d.algal;
  NEPIPHYTONGROUPS = d.epiphyton;
  NCBODGROUPS = d.cbod;
  NMACROPHYTEGROUPS = d.macrophyte;
  NZOOPLANKTONGROUPS = d.zooplankton;
  NDATESMAX = d.datesmax;
}

// One group of each kind and one structure of each kind on a small grid.
inline DimensionTuple one_of_each() {
  DimensionTuple d;
  d.waterbodies = 1;
  d.branches = 1;
  d.segments = 5;
  d.layers = 4;
  d.tributaries = 1;
  d.structmax = 1;
  d.withdrawals = 1;
  d.gates = d.spillways = d.pipes = d.pumps = 1;
  d.generic = d.suspended_solids = d.algal = d.epiphyton = d.cbod = d.macrophyte = d.zooplankton = 1;
  d.datesmax = 1;
  return d;
}

}  // namespace tv::testing
