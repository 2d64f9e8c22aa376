// The state-variable layout: chains the slots of the constituents in their
// fixed order from the group counts of card 3, builds the CBOD block and its
// three lists, and sizes the tributary and withdrawal entries and the raised
// group extents from the structure and group counts.
#include "common/state_layout.h"

#include "common/dimensions.h"

namespace tv {

void COMPUTE_STATE_POSITIONS() {
  // Dissolved solids first, then the generic constituents.
  DISSOLVED_SOLIDS_INDEX = 1;
  GENERIC_FIRST_INDEX = 2;
  GENERIC_LAST_INDEX = GENERIC_FIRST_INDEX + NGENERIC - 1;

  // Suspended solids, the nutrients and the organic matter, each after the one before.
  SUSPENDED_SOLIDS_FIRST_INDEX = GENERIC_LAST_INDEX + 1;
  SUSPENDED_SOLIDS_LAST_INDEX = SUSPENDED_SOLIDS_FIRST_INDEX + NSUSPENDED_SOLIDS - 1;
  PO4_INDEX = SUSPENDED_SOLIDS_LAST_INDEX + 1;
  NH4_INDEX = PO4_INDEX + 1;
  NO3_INDEX = NH4_INDEX + 1;
  DSI_INDEX = NO3_INDEX + 1;
  PBSI_INDEX = DSI_INDEX + 1;
  FE_INDEX = PBSI_INDEX + 1;
  LDOM_INDEX = FE_INDEX + 1;
  RDOM_INDEX = LDOM_INDEX + 1;
  LPOM_INDEX = RDOM_INDEX + 1;
  RPOM_INDEX = LPOM_INDEX + 1;
  CBOD_BLOCK_FIRST_INDEX = RPOM_INDEX + 1;

  // The CBOD block by kind: CBOD of every group, then phosphorus, then
  // nitrogen. With no group each kind is an empty run, so that its group views
  // are empty whatever an earlier run of the process left in these scalars.
  CBOD_FIRST_INDEX = CBOD_BLOCK_FIRST_INDEX;
  CBOD_LAST_INDEX = CBOD_FIRST_INDEX + NCBODGROUPS - 1;
  CBOD_P_FIRST_INDEX = CBOD_LAST_INDEX + 1;
  CBOD_P_LAST_INDEX = CBOD_P_FIRST_INDEX + NCBODGROUPS - 1;
  CBOD_N_FIRST_INDEX = CBOD_P_LAST_INDEX + 1;
  CBOD_N_LAST_INDEX = CBOD_N_FIRST_INDEX + NCBODGROUPS - 1;

  // Algae, oxygen and the carbonate system, zooplankton, then the phosphorus
  // and the nitrogen of the organic matter.
  CBOD_BLOCK_LAST_INDEX = CBOD_BLOCK_FIRST_INDEX + 3 * NCBODGROUPS - 1;
  ALGAE_FIRST_INDEX = CBOD_BLOCK_LAST_INDEX + 1;
  ALGAE_LAST_INDEX = ALGAE_FIRST_INDEX + NALGALGROUPS - 1;
  DO_INDEX = ALGAE_LAST_INDEX + 1;
  TIC_INDEX = DO_INDEX + 1;
  ALKALINITY_INDEX = TIC_INDEX + 1;
  ZOOPLANKTON_FIRST_INDEX = ALKALINITY_INDEX + 1;
  ZOOPLANKTON_LAST_INDEX = ZOOPLANKTON_FIRST_INDEX + NZOOPLANKTONGROUPS - 1;
  LDOM_P_INDEX = ZOOPLANKTON_LAST_INDEX + 1;
  RDOM_P_INDEX = LDOM_P_INDEX + 1;
  LPOM_P_INDEX = RDOM_P_INDEX + 1;
  RPOM_P_INDEX = LPOM_P_INDEX + 1;
  LDOM_N_INDEX = RPOM_P_INDEX + 1;
  RDOM_N_INDEX = LDOM_N_INDEX + 1;
  LPOM_N_INDEX = RDOM_N_INDEX + 1;
  RPOM_N_INDEX = LPOM_N_INDEX + 1;

  // The number of state variables.
  NCONSTITUENTS = RPOM_N_INDEX;

  // One entry per file inflow or outflow, then one per structure.
  NTRIBUTARY_ENTRIES = NTRIBUTARIES + NGATES + NSPILLWAYS + NPIPES + NPUMPS;
  NWITHDRAWAL_ENTRIES = NWITHDRAWALS + NGATES + NSPILLWAYS + NPIPES + NPUMPS;

  // Group extents of the arrays that exist even without groups.
  EPIPHYTON_GROUP_EXTENT = NEPIPHYTONGROUPS > 0 ? NEPIPHYTONGROUPS : 1;
  MACROPHYTE_GROUP_EXTENT = NMACROPHYTEGROUPS > 0 ? NMACROPHYTEGROUPS : 1;
  ZOOPLANKTON_GROUP_EXTENT = NZOOPLANKTONGROUPS > 0 ? NZOOPLANKTONGROUPS : 1;
}

void FILL_CBOD_LISTS() {
  if (NCBODGROUPS <= 0) return;
  CBOD_INDEX.allocate(NCBODGROUPS);
  CBOD_P_INDEX.allocate(NCBODGROUPS);
  CBOD_N_INDEX.allocate(NCBODGROUPS);
  for (int32_t j = 1; j <= NCBODGROUPS; ++j) {
    CBOD_INDEX(j) = CBOD_FIRST_INDEX + j - 1;
    CBOD_P_INDEX(j) = CBOD_P_FIRST_INDEX + j - 1;
    CBOD_N_INDEX(j) = CBOD_N_FIRST_INDEX + j - 1;
  }
}

void COMPUTE_STATE_LAYOUT() {
  COMPUTE_STATE_POSITIONS();
  FILL_CBOD_LISTS();
}

}  // namespace tv
