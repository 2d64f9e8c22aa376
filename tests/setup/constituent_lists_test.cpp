// The lists that follow the constituent switch words: the active state
// variables, the constituents of every source, the derived and kinetic-flux
// outputs of every waterbody, each in increasing number.
#include <gtest/gtest.h>

#include <vector>

#include "common/run_scalars.h"
#include "setup/setup_fixture.h"
#include "setup/setup_phases.h"

namespace tv {
namespace {

// Reads entries 1 to count(e) of column e, the part of the list that the count declares filled. A
// count of zero gives an empty vector, and entries beyond the count are not checked.
std::vector<int32_t> list_of(const Array<Integer, 2>& list, const Array<Integer, 1>& count, int32_t e) {
  std::vector<int32_t> v;
  for (int32_t n = 1; n <= count(e); ++n) v.push_back(list(n, e));
  return v;
}

// SetUp writes the switch words once per test but builds no lists, so a test can change a switch
// or build repeatedly before it looks at the counts.
class ConstituentLists : public testing::SetupTest {
 protected:
  void SetUp() override {
    testing::DimensionTuple d;
    d.waterbodies = 2;
    d.branches = 2;
    d.segments = 8;
    d.layers = 3;
    d.tributaries = 2;
    build(d);
    CONSTITUENTS_ON = true;
    for (int32_t jc : {1, 5, 22}) CONSTITUENT_ACTIVE_KEYWORD(jc) = "      ON";
    // Keys 7 and 8 hold the word left-justified and in lower case. Neither may count: the test
    // expects three active constituents, 1, 5 and 22.
    CONSTITUENT_ACTIVE_KEYWORD(7) = "ON      ";
    CONSTITUENT_ACTIVE_KEYWORD(8) = "      on";
    // Sources may carry constituents that are not active.
    for (int32_t jc : {22, 3, 5}) INFLOW_CONSTITUENT_SWITCH(jc, 2) = "      ON";
    DISTRIBUTED_TRIBUTARY_CONSTITUENT_SWITCH(4, 1) = "      ON";
    PRECIPITATION_CONSTITUENT_SWITCH(1, 1) = "      ON";
    // Without the leading blanks the word does not match, so the expected precipitation list is
    // {1}, not {1, 2}.
    PRECIPITATION_CONSTITUENT_SWITCH(2, 1) = "ON";
    TRIBUTARY_CONSTITUENT_SWITCH(9, 2) = "      ON";
    // Set in falling order, 23 before 2, while the expected list is {2, 23}: the order comes from
    // the numbers, not from the assignments.
    DERIVED_OUTPUT_SWITCH(23, 1) = "      ON";
    DERIVED_OUTPUT_SWITCH(2, 1) = "      ON";
    KINETIC_FLUX_SWITCH(120, 2) = "      ON";
    KINETIC_FLUX_SWITCH(79, 2) = "      ON";
    // One column off the full word, so waterbody 1 must end with a kinetic-flux count of 0.
    KINETIC_FLUX_SWITCH(1, 1) = "     ON ";
  }
  static void build_lists() {
    RESET_STATE();
    BUILD_CONSTITUENT_LISTS();
  }
};

TEST_F(ConstituentLists, lists_follow_the_switch_words) {
  build_lists();
  // An assertion that stops the test, since the three entries read next exist only if the count is
  // right.
  ASSERT_EQ(NACTIVE_CONSTITUENTS, 3);
  EXPECT_EQ(ACTIVE_CONSTITUENT_LIST(1), 1);
  EXPECT_EQ(ACTIVE_CONSTITUENT_LIST(2), 5);
  EXPECT_EQ(ACTIVE_CONSTITUENT_LIST(3), 22);
  EXPECT_EQ(list_of(INFLOW_CONSTITUENT_LIST, INFLOW_CONSTITUENT_COUNT, 1), std::vector<int32_t>{});
  EXPECT_EQ(list_of(INFLOW_CONSTITUENT_LIST, INFLOW_CONSTITUENT_COUNT, 2), (std::vector<int32_t>{3, 5, 22}));
  EXPECT_EQ(list_of(DISTRIBUTED_TRIBUTARY_CONSTITUENT_LIST, DISTRIBUTED_TRIBUTARY_CONSTITUENT_COUNT, 1),
            std::vector<int32_t>{4});
  EXPECT_EQ(list_of(PRECIPITATION_CONSTITUENT_LIST, PRECIPITATION_CONSTITUENT_COUNT, 1), std::vector<int32_t>{1});
  EXPECT_EQ(TRIBUTARY_CONSTITUENT_COUNT(1), 0);
  EXPECT_EQ(list_of(TRIBUTARY_CONSTITUENT_LIST, TRIBUTARY_CONSTITUENT_COUNT, 2), std::vector<int32_t>{9});
  EXPECT_EQ(list_of(DERIVED_OUTPUT_LIST, DERIVED_OUTPUT_COUNT, 1), (std::vector<int32_t>{2, 23}));
  EXPECT_EQ(DERIVED_OUTPUT_COUNT(2), 0);
  EXPECT_EQ(KINETIC_FLUX_COUNT(1), 0);
  EXPECT_EQ(list_of(KINETIC_FLUX_LIST, KINETIC_FLUX_COUNT, 2), (std::vector<int32_t>{79, 120}));
}

// Each start counts from the reset's zeros; without constituents nothing is listed.
TEST_F(ConstituentLists, counts_start_from_zero_and_stay_there_without_constituents) {
  build_lists();
  // Counts carried over from the first build would give 6 here instead of 3.
  build_lists();
  EXPECT_EQ(NACTIVE_CONSTITUENTS, 3);
  EXPECT_EQ(INFLOW_CONSTITUENT_COUNT(2), 3);
  CONSTITUENTS_ON = false;
  build_lists();
  EXPECT_EQ(NACTIVE_CONSTITUENTS, 0);
  for (const auto* count : {&INFLOW_CONSTITUENT_COUNT, &DISTRIBUTED_TRIBUTARY_CONSTITUENT_COUNT,
                            &PRECIPITATION_CONSTITUENT_COUNT, &TRIBUTARY_CONSTITUENT_COUNT, &DERIVED_OUTPUT_COUNT,
                            &KINETIC_FLUX_COUNT})
    for (int32_t n : *count) EXPECT_EQ(n, 0) << count->name();
}

}  // namespace
}  // namespace tv
