// Model dimensions read from cards 1-4 of the control file, before anything is
// sized, and the fixed slot counts of the parallel per-cell arrays.
#pragma once

#include <cstdint>

namespace tv {

// Card 1: grid.
inline int32_t NWATERBODIES = 0;
inline int32_t NBRANCHES = 0;
inline int32_t NSEGMENTS = 0;
inline int32_t NLAYERS = 0;
// Card 2: structures.
inline int32_t NTRIBUTARIES = 0;
inline int32_t NSTRUCTMAX = 0;
inline int32_t NBARRIER_RANGES = 0;
inline int32_t NWITHDRAWALS = 0;
inline int32_t NGATES = 0;
inline int32_t NSPILLWAYS = 0;
inline int32_t NPIPES = 0;
inline int32_t NPUMPS = 0;
// Card 3: groups.
inline int32_t NGENERIC = 0;
inline int32_t NSUSPENDED_SOLIDS = 0;
inline int32_t NALGALGROUPS = 0;
inline int32_t NEPIPHYTONGROUPS = 0;
inline int32_t NCBODGROUPS = 0;
inline int32_t NMACROPHYTEGROUPS = 0;
inline int32_t NZOOPLANKTONGROUPS = 0;
// Card 4: common length of every date list.
inline int32_t NDATESMAX = 0;

// Fixed slot counts.
constexpr int32_t NDERIVED_CONSTITUENTS = 23;
constexpr int32_t NHYDRODYNAMIC_FIELDS = 15;
constexpr int32_t NKINETIC_FLUXES = 120;
// Nodes of a pipe in the pipe-flow solver.
constexpr int32_t PIPE_NODE_EXTENT = 19;

// max(0, n): the extent of a dimension of count n.
constexpr int32_t extent_of(int32_t n) { return n > 0 ? n : 0; }

}  // namespace tv
