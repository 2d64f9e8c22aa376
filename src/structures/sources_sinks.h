// Sources and sinks of an attempt: every inflow and outflow of the trial step
// placed into the layers of the grid (m^3/s), with the cell densities (kg/m^3)
// that the placement and the hydrodynamics use.
#pragma once

#include <cstdint>

namespace tv {

// Entries of the tributary and withdrawal lists in use in the trial step: the
// control file's entries, then those that the structures append behind them.
inline int32_t NTRIBUTARIES_IN_STEP = 0;
inline int32_t NWITHDRAWALS_IN_STEP = 0;

// Gather every source and sink of the trial step from scratch: called at the
// head of every attempt, again after a rejected attempt with the same JDAY.
void ASSEMBLE_SOURCES_SINKS();

}  // namespace tv
