// Layout of the state variables: the slot of every constituent in the third
// dimension of CONSTITUENT_CONCENTRATION and of the per-cell arrays that share
// its layout (KINETIC_SOURCE_SINK), the CBOD block and its lists, the entry
// counts of the tributary and withdrawal arrays (the inflows and outflows of
// the control file plus one entry per gate, spillway, pipe and pump) and the
// group extents raised to at least 1. Set once per run right after the
// dimension cards, before any model array but the title is allocated; read
// only afterwards. Positions are 1-based.
#pragma once

#include <cstdint>

#include "common/array.h"

namespace tv {

// Single state variables and first..last of each group, in slot order. A group
// of count 0 has last = first - 1.
inline int32_t DISSOLVED_SOLIDS_INDEX = 0;
inline int32_t GENERIC_FIRST_INDEX = 0;
inline int32_t GENERIC_LAST_INDEX = 0;
inline int32_t SUSPENDED_SOLIDS_FIRST_INDEX = 0;
inline int32_t SUSPENDED_SOLIDS_LAST_INDEX = 0;
inline int32_t PO4_INDEX = 0;
inline int32_t NH4_INDEX = 0;
inline int32_t NO3_INDEX = 0;
inline int32_t DSI_INDEX = 0;
inline int32_t PBSI_INDEX = 0;
inline int32_t FE_INDEX = 0;
inline int32_t LDOM_INDEX = 0;
inline int32_t RDOM_INDEX = 0;
inline int32_t LPOM_INDEX = 0;
inline int32_t RPOM_INDEX = 0;
inline int32_t CBOD_BLOCK_FIRST_INDEX = 0;
inline int32_t CBOD_BLOCK_LAST_INDEX = 0;
inline int32_t ALGAE_FIRST_INDEX = 0;
inline int32_t ALGAE_LAST_INDEX = 0;
inline int32_t DO_INDEX = 0;
inline int32_t TIC_INDEX = 0;
inline int32_t ALKALINITY_INDEX = 0;
inline int32_t ZOOPLANKTON_FIRST_INDEX = 0;
inline int32_t ZOOPLANKTON_LAST_INDEX = 0;
inline int32_t LDOM_P_INDEX = 0;
inline int32_t RDOM_P_INDEX = 0;
inline int32_t LPOM_P_INDEX = 0;
inline int32_t RPOM_P_INDEX = 0;
inline int32_t LDOM_N_INDEX = 0;
inline int32_t RDOM_N_INDEX = 0;
inline int32_t LPOM_N_INDEX = 0;
inline int32_t RPOM_N_INDEX = 0;  // always the last position

// The CBOD block is ordered by kind: the CBOD of every group, then their
// phosphorus, then their nitrogen. Without CBOD groups each kind is an empty
// run at the start of the block.
inline int32_t CBOD_FIRST_INDEX = 0;
inline int32_t CBOD_LAST_INDEX = 0;
inline int32_t CBOD_P_FIRST_INDEX = 0;
inline int32_t CBOD_P_LAST_INDEX = 0;
inline int32_t CBOD_N_FIRST_INDEX = 0;
inline int32_t CBOD_N_LAST_INDEX = 0;

// Position of the CBOD, phosphorus and nitrogen of CBOD group j; allocated
// only when there are CBOD groups.
inline Array<int32_t, 1> CBOD_INDEX{"CBOD_INDEX"};
inline Array<int32_t, 1> CBOD_P_INDEX{"CBOD_P_INDEX"};
inline Array<int32_t, 1> CBOD_N_INDEX{"CBOD_N_INDEX"};

// Number of state variables (= RPOM_N_INDEX).
inline int32_t NCONSTITUENTS = 0;

// Extents of the arrays indexed by tributary entry and by withdrawal entry.
inline int32_t NTRIBUTARY_ENTRIES = 0;
inline int32_t NWITHDRAWAL_ENTRIES = 0;

// Group counts raised to at least 1, for the arrays that must exist without groups.
inline int32_t EPIPHYTON_GROUP_EXTENT = 1;
inline int32_t MACROPHYTE_GROUP_EXTENT = 1;
inline int32_t ZOOPLANKTON_GROUP_EXTENT = 1;

// Compute every scalar above from the group counts of card 3 and the
// structure counts of card 2.
void COMPUTE_STATE_POSITIONS();
// Allocate and fill the three CBOD lists from the positions.
void FILL_CBOD_LISTS();
// Both of the above.
void COMPUTE_STATE_LAYOUT();

}  // namespace tv
