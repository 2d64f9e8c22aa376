// The kind of every branch end from the two signed head segments of the
// branch card: flow boundary, internal head, external head, or a link that
// continues another branch. Three branches in a row, segments 2-9, 12-20 and
// 23-30; each case sets the upstream head segment of branch 3 and the
// downstream head segment of branch 2.
#include <gtest/gtest.h>

#include "common/errors.h"
#include "setup/setup_fixture.h"
#include "setup/setup_phases.h"

namespace tv {
namespace {

class BranchBoundaries : public testing::SetupTest {
 protected:
  void SetUp() override {
    testing::DimensionTuple d;
    d.waterbodies = 2;
    d.branches = 4;
    d.segments = 31;
    d.layers = 4;
    build(d);
    branches({{2, 9}, {12, 20}, {23, 30}, {15, 19}});
    waterbodies({{1, 2}, {3, 4}});
  }
  static void classify() {
    SET_START_VALUES();
    CLASSIFY_BRANCH_BOUNDARIES();
  }
};

TEST_F(BranchBoundaries, upstream_end_of_branch_3) {
  struct Row {
    const char* what;
    int32_t u3, d2;
    bool flow, head, internal, external, from_branch, inflow_from_branch, linked;
    int32_t u3_after;
    bool outflow_to_branch_2;
    int32_t receiving_of_2;
  } rows[] = {
      {"no head", 0, 0, true, false, false, false, false, false, false, 0, false, 0},
      {"requested link to the end of branch 2", -20, 0, true, false, false, false, false, true, true, 20, true, 3},
      {"requested link that is mutual too", -20, 23, true, false, false, false, true, true, true, 20, true, 3},
      {"mutual link", 20, 23, true, false, false, false, true, false, true, 20, false, 0},
      {"head at the end of branch 2, which points elsewhere", 20, 5, false, true, true, false, false, false, false,
       20, false, 0},
      {"head inside branch 2", 15, 23, false, true, true, false, false, false, false, 15, false, 0},
      // Segment 19 ends branch 4, whose downstream head is branch 3's first
      // segment, but branch 2 holds it first and does not end there.
      {"only the first branch holding the segment counts", 19, 0, false, true, true, false, false, false, false, 19,
       false, 0},
      {"head at a segment of no branch", 22, 0, false, true, true, false, false, false, false, 22, false, 0},
      {"external head", -1, 0, false, true, false, true, false, false, false, -1, false, 0},
  };
  for (const Row& r : rows) {
    UPSTREAM_HEAD_SEGMENT.fill(0);
    DOWNSTREAM_HEAD_SEGMENT.fill(0);
    UPSTREAM_HEAD_SEGMENT(3) = r.u3;
    DOWNSTREAM_HEAD_SEGMENT(2) = r.d2;
    DOWNSTREAM_HEAD_SEGMENT(4) = 23;
    classify();
    SCOPED_TRACE(r.what);
    EXPECT_EQ(BRANCH_UPSTREAM_FLOW_BOUNDARY(3), r.flow);
    EXPECT_EQ(UPSTREAM_HEAD_BOUNDARY(3), r.head);
    EXPECT_EQ(BRANCH_UPSTREAM_INTERNAL_HEAD(3), r.internal);
    EXPECT_EQ(BRANCH_UPSTREAM_EXTERNAL_HEAD(3), r.external);
    EXPECT_EQ(UPSTREAM_FROM_BRANCH(3), r.from_branch);
    EXPECT_EQ(BRANCH_INFLOW_FROM_BRANCH(3), r.inflow_from_branch);
    EXPECT_EQ(BRANCH_UPSTREAM_LINKED(3), r.linked);
    EXPECT_EQ(UPSTREAM_HEAD_SEGMENT(3), r.u3_after);
    EXPECT_EQ(BRANCH_OUTFLOW_TO_BRANCH(2), r.outflow_to_branch_2);
    EXPECT_EQ(DOWNSTREAM_RECEIVING_BRANCH(2), r.receiving_of_2);
    // The other branches have no head at their upstream end.
    EXPECT_TRUE(BRANCH_UPSTREAM_FLOW_BOUNDARY(1));
    EXPECT_FALSE(UPSTREAM_HEAD_BOUNDARY(1));
  }
}

TEST_F(BranchBoundaries, downstream_ends_and_waterbody_flags) {
  DOWNSTREAM_HEAD_SEGMENT(1) = 12;  // internal head at branch 2
  DOWNSTREAM_HEAD_SEGMENT(4) = -1;  // external head
  BRANCH_SLOPE(3) = 0.001;
  classify();
  EXPECT_TRUE(BRANCH_DOWNSTREAM_INTERNAL_HEAD(1));
  EXPECT_TRUE(DOWNSTREAM_HEAD_BOUNDARY(1));
  EXPECT_FALSE(BRANCH_DOWNSTREAM_FLOW_BOUNDARY(1));
  EXPECT_TRUE(BRANCH_DOWNSTREAM_EXTERNAL_HEAD(4));
  EXPECT_TRUE(DOWNSTREAM_HEAD_BOUNDARY(4));
  EXPECT_FALSE(BRANCH_DOWNSTREAM_INTERNAL_HEAD(4));
  EXPECT_TRUE(BRANCH_DOWNSTREAM_FLOW_BOUNDARY(2));
  EXPECT_FALSE(DOWNSTREAM_HEAD_BOUNDARY(2));
  EXPECT_EQ(CURRENT_DOWNSTREAM_HEAD_SEGMENT(1), 12);
  EXPECT_EQ(CURRENT_DOWNSTREAM_HEAD_SEGMENT(4), -1);
  // Waterbody 2 holds the external head and the sloped branch.
  EXPECT_FALSE(WATERBODY_EXTERNAL_HEAD(1));
  EXPECT_TRUE(WATERBODY_EXTERNAL_HEAD(2));
  EXPECT_TRUE(WATERBODY_ZERO_SLOPE(1));
  EXPECT_FALSE(WATERBODY_ZERO_SLOPE(2));
}

TEST_F(BranchBoundaries, turbulence_wall_flags_need_a_positive_coefficient) {
  TKE_SIDEWALL_COEFFICIENT(1) = 0.0;
  TKE_ROUGHNESS_FACTOR(1) = -2.0;
  TKE_SIDEWALL_COEFFICIENT(2) = 0.5;
  TKE_ROUGHNESS_FACTOR(2) = 1.0e-3;
  classify();
  EXPECT_FALSE(TKE_SIDEWALL_ON(1));
  EXPECT_FALSE(TKE_ROUGH_WALL_ON(1));
  EXPECT_TRUE(TKE_SIDEWALL_ON(2));
  EXPECT_TRUE(TKE_ROUGH_WALL_ON(2));
}

// A segment given with a minus sign that is not the end of the first branch
// holding it, or that no branch holds, cannot be linked.
TEST_F(BranchBoundaries, a_link_that_cannot_be_made_is_an_input_error) {
  for (int32_t u : {-15, -22, -40}) {
    UPSTREAM_HEAD_SEGMENT.fill(0);
    UPSTREAM_HEAD_SEGMENT(3) = u;
    try {
      classify();
      ADD_FAILURE() << "no error for " << u;
    } catch (const InputError& e) {
      EXPECT_EQ(e.file(), "tv_con.npt");
      EXPECT_EQ(e.name(), "UPSTREAM_HEAD_SEGMENT");
      EXPECT_EQ(e.line(), 1112);  // the line of branch 3
      EXPECT_EQ(e.first_column(), 25);
      EXPECT_EQ(e.last_column(), 32);
    }
  }
}

}  // namespace
}  // namespace tv
