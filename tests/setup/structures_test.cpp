// The structures learn their branches and waterbodies, the outlet lists grow
// by one for every structure at the end of its branch, the per-outlet arrays
// come from the control-file lists, which are released, and every outlet is a
// point or a line sink. Two waterbodies: branches 2-9 and 12-20 in the first,
// 23-30 in the second.
#include <gtest/gtest.h>

#include "common/errors.h"
#include "common/option_flags.h"
#include "setup/setup_fixture.h"
#include "setup/setup_phases.h"

namespace tv {
namespace {

class Structures : public testing::SetupTest {
 protected:
  void SetUp() override {
    testing::DimensionTuple d;
    d.waterbodies = 2;
    d.branches = 3;
    d.segments = 31;
    d.layers = 5;
    d.structmax = 2;
    d.spillways = 2;
    d.pipes = 1;
    d.gates = 1;
    d.pumps = 1;
    build(d);
    branches({{2, 9}, {12, 20}, {23, 30}});
    waterbodies({{1, 2}, {3, 3}});
    // Every structure sits at the downstream end of its branch unless a
    // case says otherwise, and discharges into the next branch.
    SPILLWAY_POSITION.fill("    DOWN");
    PIPE_POSITION.fill("    DOWN");
    GATE_POSITION.fill("    DOWN");
    PUMP_POSITION.fill("    DOWN");
    SPILLWAY_UPSTREAM_SEGMENT(1) = 9;
    SPILLWAY_DOWNSTREAM_SEGMENT(1) = 12;
    SPILLWAY_UPSTREAM_SEGMENT(2) = 9;
    SPILLWAY_DOWNSTREAM_SEGMENT(2) = 0;
    PIPE_UPSTREAM_SEGMENT(1) = 20;
    PIPE_DOWNSTREAM_SEGMENT(1) = 25;
    GATE_UPSTREAM_SEGMENT(1) = 9;
    GATE_DOWNSTREAM_SEGMENT(1) = 14;
    PUMP_UPSTREAM_SEGMENT(1) = 30;
    PUMP_DOWNSTREAM_SEGMENT(1) = 3;
    // Spillway 1's waterbody entries of the others hold a mark.
    SPILLWAY_DOWNSTREAM_BRANCH(1) = SPILLWAY_DOWNSTREAM_WATERBODY(1) = 9;
  }
  static void connect() {
    SET_START_VALUES();
    DECODE_OPTION_WORDS();
    CONNECT_STRUCTURES();
  }
};

TEST_F(Structures, both_ends_and_the_raised_capacity) {
  connect();
  // Three structures at the end of branch 1, one at the end of each of
  // branches 2 and 3.
  EXPECT_EQ(NSTRUCTMAX, 2 + 5);
  EXPECT_EQ(SPILLWAY_UPSTREAM_BRANCH(1), 1);
  EXPECT_EQ(SPILLWAY_UPSTREAM_WATERBODY(1), 1);
  EXPECT_EQ(SPILLWAY_DOWNSTREAM_BRANCH(1), 2);
  EXPECT_EQ(SPILLWAY_DOWNSTREAM_WATERBODY(1), 1);
  // No receiving segment: branch and waterbody 1 at the structure's own index.
  EXPECT_EQ(SPILLWAY_DOWNSTREAM_BRANCH(2), 1);
  EXPECT_EQ(SPILLWAY_DOWNSTREAM_WATERBODY(2), 1);
  EXPECT_EQ(PIPE_UPSTREAM_BRANCH(1), 2);
  EXPECT_EQ(PIPE_DOWNSTREAM_BRANCH(1), 3);
  EXPECT_EQ(PIPE_DOWNSTREAM_WATERBODY(1), 2);
  EXPECT_EQ(GATE_UPSTREAM_BRANCH(1), 1);
  EXPECT_EQ(GATE_DOWNSTREAM_BRANCH(1), 2);
  EXPECT_EQ(PUMP_UPSTREAM_BRANCH(1), 3);
  EXPECT_EQ(PUMP_UPSTREAM_WATERBODY(1), 2);
  EXPECT_EQ(PUMP_DOWNSTREAM_BRANCH(1), 1);
  // Nothing lateral, nothing listed: no source or sink kinds appear.
  EXPECT_FALSE(TRIBUTARIES_PRESENT);
  EXPECT_FALSE(WITHDRAWALS_PRESENT);
  EXPECT_EQ(QSTR.extent(1), 7);
  EXPECT_EQ(QSTR.extent(2), 3);
  EXPECT_EQ(POINT.extent(1), 7);
  EXPECT_EQ(STRUCTURE_LAYER_FLOW.extent(1), 5);
}

TEST_F(Structures, lateral_structures_are_withdrawals_and_tributaries) {
  // A lateral spillway at the end of its branch does not raise the capacity.
  SPILLWAY_POSITION(1) = "        ";
  connect();
  EXPECT_EQ(NSTRUCTMAX, 2 + 4);
  EXPECT_TRUE(TRIBUTARIES_PRESENT);
  EXPECT_TRUE(WITHDRAWALS_PRESENT);

  TearDown();
  SetUp();
  // Without a receiving segment a lateral structure only withdraws.
  SPILLWAY_POSITION(2) = "    down";
  connect();
  EXPECT_FALSE(TRIBUTARIES_PRESENT);
  EXPECT_TRUE(WITHDRAWALS_PRESENT);
}

TEST_F(Structures, outlets_from_the_control_file_lists) {
  BRANCH_STRUCTURE_COUNT(1) = 2;
  BRANCH_STRUCTURE_COUNT(3) = 1;
  const char* sinks[] = {"   POINT", "    LINE", "POINT   "};
  STRUCTURE_SINK_TYPE_INPUT(1, 1) = sinks[0];
  STRUCTURE_SINK_TYPE_INPUT(2, 1) = sinks[1];
  STRUCTURE_SINK_TYPE_INPUT(1, 3) = sinks[2];
  STRUCTURE_SINK_TYPE_INPUT(2, 3) = "   POINT";  // beyond the branch's count
  STRUCTURE_ELEVATION_INPUT(2, 1) = 101.5;
  STRUCTURE_WIDTH_INPUT(2, 1) = 12.0;
  STRUCTURE_TOP_LAYER_LIMIT_INPUT(2, 1) = 2;
  STRUCTURE_BOTTOM_LAYER_LIMIT_INPUT(2, 1) = 4;
  STRUCTURE_ELEVATION_INPUT(1, 3) = 88.0;
  connect();
  EXPECT_TRUE(POINT(1, 1));
  EXPECT_FALSE(POINT(2, 1));
  EXPECT_FALSE(POINT(1, 3));  // left-justified: a line sink
  EXPECT_FALSE(POINT(2, 3));
  EXPECT_EQ(STRUCTURE_SINK_TYPE(2, 1).str(), "    LINE");
  EXPECT_EQ(STRUCTURE_ELEVATION(2, 1), 101.5);
  EXPECT_EQ(STRUCTURE_WIDTH(2, 1), 12.0);
  EXPECT_EQ(STRUCTURE_TOP_LAYER_LIMIT(2, 1), 2);
  EXPECT_EQ(STRUCTURE_BOTTOM_LAYER_LIMIT(2, 1), 4);
  EXPECT_EQ(STRUCTURE_ELEVATION(1, 3), 88.0);
  for (double q : QSTR) EXPECT_EQ(q, 0.0);
  // The control-file lists are gone.
  EXPECT_FALSE(STRUCTURE_ELEVATION_INPUT.allocated());
  EXPECT_FALSE(STRUCTURE_TOP_LAYER_LIMIT_INPUT.allocated());
  EXPECT_FALSE(STRUCTURE_BOTTOM_LAYER_LIMIT_INPUT.allocated());
  EXPECT_FALSE(STRUCTURE_WIDTH_INPUT.allocated());
  EXPECT_FALSE(STRUCTURE_SINK_TYPE_INPUT.allocated());
}

// The per-outlet arrays live until the end of the run, which releases them.
TEST_F(Structures, the_end_of_the_run_releases_the_outlet_arrays) {
  connect();
  RELEASE_MODEL_ARRAYS();
  EXPECT_EQ(arrays_allocated(), 0);
  for (bool allocated : {STRUCTURE_ELEVATION.allocated(), STRUCTURE_WIDTH.allocated(), QSTR.allocated(),
                         STRUCTURE_TOP_LAYER_LIMIT.allocated(), STRUCTURE_BOTTOM_LAYER_LIMIT.allocated(),
                         STRUCTURE_SINK_TYPE.allocated(), POINT.allocated(), STRUCTURE_LAYER_FLOW.allocated()})
    EXPECT_FALSE(allocated);
}

TEST_F(Structures, a_value_in_no_range_is_an_input_error) {
  struct Row {
    const char* what;
    void (*plant)();
    const char* name;
    int line, first_column;
  } rows[] = {
      {"upstream segment between branches", [] { SPILLWAY_UPSTREAM_SEGMENT(2) = 10; }, "SPILLWAY_UPSTREAM_SEGMENT",
       1321, 9},
      {"downstream segment beyond the grid", [] { GATE_DOWNSTREAM_SEGMENT(1) = 40; }, "GATE_DOWNSTREAM_SEGMENT",
       1360, 17},
      {"pump into a boundary segment", [] { PUMP_DOWNSTREAM_SEGMENT(1) = 31; }, "PUMP_DOWNSTREAM_SEGMENT", 1410, 17},
      {"pipe from a boundary segment", [] { PIPE_UPSTREAM_SEGMENT(1) = 1; }, "PIPE_UPSTREAM_SEGMENT", 1290, 9},
      {"branch in no waterbody", [] { LAST_BRANCH(1) = 1; }, "BRANCH_UP_SEGMENT", 1111, 9},
      // An outlet slot is reserved only at the branch's last segment.
      {"gate at the end of its branch drawing from inside it", [] { GATE_UPSTREAM_SEGMENT(1) = 5; },
       "GATE_POSITION", 1360, 81},
  };
  for (const Row& r : rows) {
    TearDown();
    SetUp();
    r.plant();
    try {
      connect();
      ADD_FAILURE() << "no error: " << r.what;
    } catch (const InputError& e) {
      EXPECT_EQ(e.name(), r.name) << r.what;
      EXPECT_EQ(e.line(), r.line) << r.what;
      EXPECT_EQ(e.first_column(), r.first_column) << r.what;
    }
  }
}

// A boundary segment that receives nothing and belongs to no branch is legal.
TEST_F(Structures, tributaries_and_withdrawals_need_a_branch) {
  TearDown();
  testing::DimensionTuple d;
  d.waterbodies = 1;
  d.branches = 1;
  d.segments = 6;
  d.layers = 3;
  d.tributaries = 10;
  d.withdrawals = 1;
  build(d);
  branches({{2, 5}});
  waterbodies({{1, 1}});
  ITR.fill(3);
  IWD.fill(5);
  connect();  // every segment in a branch
  ITR(10) = 6;
  try {
    connect();
    ADD_FAILURE() << "no error for a tributary into a boundary segment";
  } catch (const InputError& e) {
    EXPECT_EQ(e.name(), "ITR");
    EXPECT_EQ(e.line(), 1531);  // entry 10 opens the second line of the list
    EXPECT_EQ(e.first_column(), 9);
  }
}

}  // namespace
}  // namespace tv
