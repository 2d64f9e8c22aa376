/*
 * Checks how COMPUTE_STATE_LAYOUT turns the group counts into slot numbers, first and last indices
 * and entry counts. Each test sets the dimensions first, then computes the layout and reads the
 * global results. 22 slots are fixed; each generic, suspended-solids, algal and zooplankton group
 * adds one, and each CBOD group adds three. The computation allocates the CBOD index lists when
 * there are CBOD groups, so a test with such groups releases them itself.
 */
#include "common/state_layout.h"

#include <gtest/gtest.h>

#include <vector>

#include "common/dimensions.h"
#include "dimension_tuple.h"

namespace tv {
namespace {

using testing::DimensionTuple;
using testing::set_dimensions;

// The lists are global and outlive a test. Left allocated, they could upset the checks that a
// layout without CBOD groups has no lists, whichever order the tests run in.
void release_cbod_lists() {
  CBOD_INDEX.release();
  CBOD_P_INDEX.release();
  CBOD_N_INDEX.release();
}

std::vector<int32_t> list(const Array<int32_t, 1>& a) { return std::vector<int32_t>(a.begin(), a.end()); }

// An empty group has its last index one below its first, as in 2 and 1, so a loop from first to
// last runs no times. The 22 slots are 1 for dissolved solids, 10 from PO4 to RPOM, 3 from DO to
// alkalinity and 8 from LDOM_P to RPOM_N.
TEST(StateLayout, AllGroupCountsZeroGiveTwentyTwoPositions) {
  set_dimensions(DimensionTuple{});
  COMPUTE_STATE_LAYOUT();
  EXPECT_EQ(NCONSTITUENTS, 22);
  EXPECT_EQ(DISSOLVED_SOLIDS_INDEX, 1);
  EXPECT_EQ(GENERIC_FIRST_INDEX, 2);
  EXPECT_EQ(GENERIC_LAST_INDEX, 1);
  EXPECT_EQ(SUSPENDED_SOLIDS_FIRST_INDEX, 2);
  EXPECT_EQ(SUSPENDED_SOLIDS_LAST_INDEX, 1);
  const int32_t chained[] = {PO4_INDEX, NH4_INDEX, NO3_INDEX, DSI_INDEX, PBSI_INDEX,
                             FE_INDEX,  LDOM_INDEX, RDOM_INDEX, LPOM_INDEX, RPOM_INDEX};
  for (int n = 0; n < 10; ++n) EXPECT_EQ(chained[n], 2 + n);
  EXPECT_EQ(CBOD_BLOCK_FIRST_INDEX, 12);
  EXPECT_EQ(CBOD_BLOCK_LAST_INDEX, 11);
  EXPECT_EQ(ALGAE_FIRST_INDEX, 12);
  EXPECT_EQ(ALGAE_LAST_INDEX, 11);
  EXPECT_EQ(DO_INDEX, 12);
  EXPECT_EQ(TIC_INDEX, 13);
  EXPECT_EQ(ALKALINITY_INDEX, 14);
  EXPECT_EQ(ZOOPLANKTON_FIRST_INDEX, 15);
  EXPECT_EQ(ZOOPLANKTON_LAST_INDEX, 14);
  const int32_t organic[] = {LDOM_P_INDEX, RDOM_P_INDEX, LPOM_P_INDEX, RPOM_P_INDEX,
                             LDOM_N_INDEX, RDOM_N_INDEX, LPOM_N_INDEX, RPOM_N_INDEX};
  for (int n = 0; n < 8; ++n) EXPECT_EQ(organic[n], 15 + n);
  EXPECT_FALSE(CBOD_INDEX.allocated());
  EXPECT_FALSE(CBOD_P_INDEX.allocated());
  EXPECT_FALSE(CBOD_N_INDEX.allocated());
  EXPECT_EQ(EPIPHYTON_GROUP_EXTENT, 1);
  EXPECT_EQ(MACROPHYTE_GROUP_EXTENT, 1);
  EXPECT_EQ(ZOOPLANKTON_GROUP_EXTENT, 1);
}

TEST(StateLayout, CbodBlockIsOrderedByKindAndListsNameItsSlots) {
  DimensionTuple d;
  d.generic = 2;
  d.suspended_solids = 2;
  d.cbod = 2;
  d.algal = 3;
  d.zooplankton = 1;
  set_dimensions(d);
  COMPUTE_STATE_LAYOUT();
  EXPECT_EQ(GENERIC_FIRST_INDEX, 2);
  EXPECT_EQ(GENERIC_LAST_INDEX, 3);
  EXPECT_EQ(SUSPENDED_SOLIDS_FIRST_INDEX, 4);
  EXPECT_EQ(SUSPENDED_SOLIDS_LAST_INDEX, 5);
  EXPECT_EQ(PO4_INDEX, 6);
  EXPECT_EQ(RPOM_INDEX, 15);
  // Slots go by kind first, then by group: with two groups the three kinds take 16-17, 18-19 and
  // 20-21, and group g of the second kind is slot 18 + g - 1.
  EXPECT_EQ(CBOD_BLOCK_FIRST_INDEX, 16);
  EXPECT_EQ(CBOD_BLOCK_LAST_INDEX, 21);
  EXPECT_EQ(CBOD_FIRST_INDEX, 16);
  EXPECT_EQ(CBOD_LAST_INDEX, 17);
  EXPECT_EQ(CBOD_P_FIRST_INDEX, 18);
  EXPECT_EQ(CBOD_P_LAST_INDEX, 19);
  EXPECT_EQ(CBOD_N_FIRST_INDEX, 20);
  EXPECT_EQ(CBOD_N_LAST_INDEX, 21);
  EXPECT_EQ(list(CBOD_INDEX), (std::vector<int32_t>{16, 17}));
  EXPECT_EQ(list(CBOD_P_INDEX), (std::vector<int32_t>{18, 19}));
  EXPECT_EQ(list(CBOD_N_INDEX), (std::vector<int32_t>{20, 21}));
  EXPECT_EQ(ALGAE_FIRST_INDEX, 22);
  EXPECT_EQ(ALGAE_LAST_INDEX, 24);
  EXPECT_EQ(DO_INDEX, 25);
  EXPECT_EQ(TIC_INDEX, 26);
  EXPECT_EQ(ALKALINITY_INDEX, 27);
  EXPECT_EQ(ZOOPLANKTON_FIRST_INDEX, 28);
  EXPECT_EQ(ZOOPLANKTON_LAST_INDEX, 28);
  EXPECT_EQ(LDOM_P_INDEX, 29);
  EXPECT_EQ(RPOM_N_INDEX, 36);
  EXPECT_EQ(NCONSTITUENTS, 36);
  release_cbod_lists();
}

TEST(StateLayout, OneGroupOfEachStateKindGivesTwentyNinePositions) {
  DimensionTuple d;
  d.generic = d.suspended_solids = d.cbod = d.algal = d.zooplankton = 1;
  set_dimensions(d);
  COMPUTE_STATE_LAYOUT();
  // 22 + 1 + 1 + 3 + 1 + 1 = 29, the 3 being the three kinds of the one CBOD group.
  EXPECT_EQ(NCONSTITUENTS, 29);
  EXPECT_EQ(PO4_INDEX, 4);
  EXPECT_EQ(CBOD_FIRST_INDEX, 14);
  EXPECT_EQ(CBOD_P_FIRST_INDEX, 15);
  EXPECT_EQ(CBOD_N_FIRST_INDEX, 16);
  EXPECT_EQ(CBOD_N_LAST_INDEX, 16);
  EXPECT_EQ(ALGAE_FIRST_INDEX, 17);
  EXPECT_EQ(DO_INDEX, 18);
  EXPECT_EQ(ZOOPLANKTON_FIRST_INDEX, 21);
  EXPECT_EQ(RPOM_N_INDEX, 29);
  release_cbod_lists();
}

TEST(StateLayout, EntryCountsLeaveOneEntryPerStructure) {
  DimensionTuple d;
  d.tributaries = 3;
  d.withdrawals = 2;
  d.gates = 1;
  d.spillways = 1;
  d.pumps = 2;
  set_dimensions(d);
  COMPUTE_STATE_LAYOUT();
  // 3 tributaries + 1 gate + 1 spillway + 2 pumps = 7, and 2 withdrawals + the same 4 structures =
  // 6; the 4 pipes added below raise both by 4.
  EXPECT_EQ(NTRIBUTARY_ENTRIES, 7);
  EXPECT_EQ(NWITHDRAWAL_ENTRIES, 6);
  d.pipes = 4;
  set_dimensions(d);
  COMPUTE_STATE_LAYOUT();
  EXPECT_EQ(NTRIBUTARY_ENTRIES, 11);
  EXPECT_EQ(NWITHDRAWAL_ENTRIES, 10);
}

TEST(StateLayout, GroupExtentsAreRaisedToOneOnly) {
  struct Case {
    int32_t epiphyton, macrophyte, zooplankton;
    int32_t epiphyton_extent, macrophyte_extent, zooplankton_extent;
  };
  for (const Case& c : {Case{4, 0, 0, 4, 1, 1}, Case{0, 3, 1, 1, 3, 1}, Case{-2, 1, 5, 1, 1, 5}}) {
    DimensionTuple d;
    d.epiphyton = c.epiphyton;
    d.macrophyte = c.macrophyte;
    d.zooplankton = c.zooplankton;
    set_dimensions(d);
    COMPUTE_STATE_LAYOUT();
    EXPECT_EQ(EPIPHYTON_GROUP_EXTENT, c.epiphyton_extent);
    EXPECT_EQ(MACROPHYTE_GROUP_EXTENT, c.macrophyte_extent);
    // The slot total uses the bare zooplankton count, not the raised extent: 0 groups give an
    // extent of 1 but still 22 slots.
    EXPECT_EQ(ZOOPLANKTON_GROUP_EXTENT, c.zooplankton_extent);
    // epiphyton and macrophyte groups take no state-variable slot
    EXPECT_EQ(NCONSTITUENTS, 22 + c.zooplankton);
  }
}

TEST(StateLayout, WithoutCbodGroupsEachKindIsEmptyEvenAfterARunWithThem) {
  DimensionTuple d;
  d.cbod = 2;
  set_dimensions(d);
  COMPUTE_STATE_LAYOUT();
  // Released by hand before the second layout, so the list found unallocated below shows that zero
  // groups create none.
  release_cbod_lists();
  d.cbod = 0;
  set_dimensions(d);
  COMPUTE_STATE_LAYOUT();
  EXPECT_FALSE(CBOD_INDEX.allocated());
  EXPECT_EQ(CBOD_LAST_INDEX - CBOD_FIRST_INDEX + 1, 0);
  EXPECT_EQ(CBOD_P_LAST_INDEX - CBOD_P_FIRST_INDEX + 1, 0);
  EXPECT_EQ(CBOD_N_LAST_INDEX - CBOD_N_FIRST_INDEX + 1, 0);
  EXPECT_EQ(CBOD_FIRST_INDEX, CBOD_BLOCK_FIRST_INDEX);
}

}  // namespace
}  // namespace tv
