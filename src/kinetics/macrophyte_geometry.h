// Cell geometry with the macrophyte volume taken out.
#pragma once

namespace tv {

// The plant volumes of every active cell from MAC (g/m^3) and the group
// densities, the water fraction of each cell (kept within [0.05, 1]), the
// narrowed widths BATHYMETRY_WIDTH = BASE_WIDTH x fraction, and every
// geometric array derived from the widths (boundary-segment widths, areas,
// face values, volumes, depths), for all waterbodies and branches. Called at
// the start of a run and at the start of every kinetics pass when
// MACROPHYTES_ON; leaves JW, KT, BRANCH_INDEX, the current segments and I at
// their last values.
void MACROPHYTE_GEOMETRY();

// Whether this run's first call, the one before the time loop, has been
// made; the later calls leave the surface cell to the hydrodynamics. The state reset of every run clears it.
inline bool MACROPHYTE_GEOMETRY_STARTED = false;

// Whether this run has already warned of a water fraction kept within its
// bounds; the state reset of every run clears it.
inline bool MACROPHYTE_FRACTION_WARNED = false;

}  // namespace tv
