// Cell geometry with the macrophyte volume taken out.
#pragma once

namespace tv {

// The plant volumes of every active cell from MAC (g/m^3) and the group
// densities, the water fraction of each cell (kept within [0.05, 1]), the
// narrowed widths BATHYMETRY_WIDTH = BASE_WIDTH x fraction, and every
// geometric array derived from the widths (boundary-segment widths, cell and
// face areas, face widths, volumes) for all waterbodies and branches, at the
// new time level too: the new-level cell and face areas below the surface,
// and within the time loop the new-level surface cell rebuilt at the level
// the step ended with. The water that the narrowing takes from or gives to
// the active cells is booked in the balances (not at the start of a
// restarted run, whose sums hold the narrowed cells already). Called at the
// start of a run and at the end of the constituent step of every kinetics
// pass when MACROPHYTES_ON; leaves JW, KT, BRANCH_INDEX, the current segments
// and I at their last values.
void MACROPHYTE_GEOMETRY();

// Whether this run's first call, the one before the time loop, has been
// made: the later calls leave the old-level surface row to the hydrodynamics
// and rebuild the new-level surface cell at the level the step ended with.
// The state reset of every run clears it.
inline bool MACROPHYTE_GEOMETRY_STARTED = false;

// Whether this run has already warned of a water fraction kept within its
// bounds; the state reset of every run clears it.
inline bool MACROPHYTE_FRACTION_WARNED = false;

}  // namespace tv
