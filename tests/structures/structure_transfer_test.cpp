// The structure flow transfer on a waterbody of two branches of the column's
// layers: the entries and outlet slots each kind appends and in which order,
// the water they carry (flow and heat of the withdrawn layers equal to what
// the entry delivers), reverse flow, the branch-end paths into outlet inflow
// and tributary entries, the cells a structure on a cut-off segment draws
// from, the oxygen reset below spillways and gates with its flags, and
// reverse flow without a downstream segment.
#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "column_fixture.h"
#include "common/errors.h"
#include "common/option_flags.h"
#include "structures/dissolved_gas_below_structure.h"
#include "structures/sources_sinks.h"
#include "structures/transfer_structure_flow.h"
#include "test_support.h"

namespace tv {
namespace {

using namespace tv::testing;

// Branch 1: segments 2-4; branch 2: segments 6-7, a flow boundary upstream.
// One file tributary and one file withdrawal; room for two appended outlets.
DimensionTuple two_branches() {
  DimensionTuple d = column_dimensions();
  d.branches = 2;
  d.segments = 8;
  d.structmax = 2;
  d.spillways = 2;
  d.pipes = 1;
  d.gates = 2;
  d.pumps = 1;
  return d;
}

class Transfer : public ::testing::Test {
 protected:
  Transfer() : column_(two_branches()) {
    waterbody(1, 1, 2, 90.0, 1);
    branch(1, 2, 4);
    branch(2, 6, 7);
    CUS(1) = 2;
    CUS(2) = 6;
    column_.linear();
    BRANCH_STRUCTURE_COUNT.fill(0);
    // Oxygen is the one active constituent, 6 g/m^3 everywhere.
    NACTIVE_CONSTITUENTS = 1;
    ACTIVE_CONSTITUENT_LIST(1) = DO_INDEX;
    for (int i = 1; i <= NSEGMENTS; ++i) {
      PRESSURE_RATIO(i) = 1.0;
      for (int k = 2; k <= 11; ++k) CONSTITUENT_CONCENTRATION(k, i, DO_INDEX) = 6.0;
    }
    ALLOCATE_STRUCTURE_TRANSFER();
    // Every structure lateral from segment 3 into segment 7 by density,
    // drawing from layers 2-11 around 95.5 m, unless a case says otherwise.
    for (int j = 1; j <= 2; ++j) {
      lateral(SPILLWAY_LATERAL(j), SPILLWAY_UPSTREAM_SEGMENT(j), SPILLWAY_UPSTREAM_BRANCH(j),
              SPILLWAY_UPSTREAM_WATERBODY(j), SPILLWAY_DOWNSTREAM_SEGMENT(j), SPILLWAY_DOWNSTREAM_BRANCH(j));
      SPILLWAY_DOWNSTREAM_WATERBODY(j) = 1;
      SPILLWAY_CREST(j) = 95.5;
      ends(SPILLWAY_UPSTREAM_PLACEMENT(j), SPILLWAY_UPSTREAM_TOP_LAYER(j), SPILLWAY_UPSTREAM_BOTTOM_LAYER(j));
      ends(SPILLWAY_DOWNSTREAM_PLACEMENT(j), SPILLWAY_DOWNSTREAM_TOP_LAYER(j), SPILLWAY_DOWNSTREAM_BOTTOM_LAYER(j));
      lateral(GATE_LATERAL(j), GATE_UPSTREAM_SEGMENT(j), GATE_UPSTREAM_BRANCH(j), GATE_UPSTREAM_WATERBODY(j),
              GATE_DOWNSTREAM_SEGMENT(j), GATE_DOWNSTREAM_BRANCH(j));
      GATE_DOWNSTREAM_WATERBODY(j) = 1;
      GATE_CREST(j) = 95.5;
      ends(GATE_UPSTREAM_PLACEMENT(j), GATE_UPSTREAM_TOP_LAYER(j), GATE_UPSTREAM_BOTTOM_LAYER(j));
      ends(GATE_DOWNSTREAM_PLACEMENT(j), GATE_DOWNSTREAM_TOP_LAYER(j), GATE_DOWNSTREAM_BOTTOM_LAYER(j));
    }
    lateral(PIPE_LATERAL(1), PIPE_UPSTREAM_SEGMENT(1), PIPE_UPSTREAM_BRANCH(1), PIPE_UPSTREAM_WATERBODY(1),
            PIPE_DOWNSTREAM_SEGMENT(1), PIPE_DOWNSTREAM_BRANCH(1));
    PIPE_DOWNSTREAM_WATERBODY(1) = 1;
    PIPE_UPSTREAM_INVERT(1) = PIPE_DOWNSTREAM_INVERT(1) = 95.5;
    ends(PIPE_UPSTREAM_PLACEMENT(1), PIPE_UPSTREAM_TOP_LAYER(1), PIPE_UPSTREAM_BOTTOM_LAYER(1));
    ends(PIPE_DOWNSTREAM_PLACEMENT(1), PIPE_DOWNSTREAM_TOP_LAYER(1), PIPE_DOWNSTREAM_BOTTOM_LAYER(1));
    start_attempt();
  }
  ~Transfer() override { RELEASE_STRUCTURE_TRANSFER(); }

  static void lateral(Logical& is_lateral, Integer& us, Integer& ub, Integer& uw, Integer& ds, Integer& db) {
    is_lateral = true;
    us = 3;
    ub = 1;
    uw = 1;
    ds = 7;
    db = 2;
  }
  static void ends(Text<8>& placement, Integer& top, Integer& bottom) {
    placement = " DENSITY";
    top = 2;
    bottom = 11;
  }
  // A structure at the end of branch 1 instead.
  static void at_branch_end(Logical& is_lateral, Integer& us) {
    is_lateral = false;
    us = 4;
  }
  // What the assembly has done before its structure stages.
  static void start_attempt() {
    OUTLET_INFLOW.fill(0.0);
    OUTLET_INFLOW_TEMPERATURE.fill(0.0);
    OUTLET_INFLOW_CONCENTRATION.fill(0.0);
    CELL_SOURCE_FLOW.fill(0.0);
    for (int jb = 1; jb <= NBRANCHES; ++jb) {
      BRANCH_INDEX = jb;
      CLEAR_OUTLET_TOTALS();
      BRANCH_OUTLET_COUNT(jb) = BRANCH_STRUCTURE_COUNT(jb);
    }
    WITHDRAWAL_IS_STRUCTURE.fill(0);
    SPILLWAY_GAS_WITHDRAWAL.fill(false);
    GATE_GAS_WITHDRAWAL.fill(false);
    NWITHDRAWALS_IN_STEP = NWITHDRAWALS;
    NTRIBUTARIES_IN_STEP = NTRIBUTARIES;
  }
  // Flow and heat drawn by withdrawal entry w from the cells of segment s.
  static double drawn(int w, double& heat, int s) {
    double q = 0.0;
    heat = 0.0;
    for (int k = WD_TOP_LAYER(w); k <= WD_BOTTOM_LAYER(w); ++k) {
      q += QSW(k, w);
      heat += QSW(k, w) * T2(k, s);
    }
    return q;
  }
  static double source_flow(int s) {
    double q = 0.0;
    for (int k = 1; k <= NLAYERS; ++k) q += CELL_SOURCE_FLOW(k, s);
    return q;
  }

  Column column_;
};

TEST_F(Transfer, lateral_structures_append_in_order_and_carry_the_water_they_draw) {
  QSPILL(1) = 2.0;
  QPIPE(1) = 1.0;
  QGATE(1) = 0.5;
  TRANSFER_STRUCTURE_FLOW(StructureType::spillway, 1);
  TRANSFER_STRUCTURE_FLOW(StructureType::pipe, 1);
  TRANSFER_STRUCTURE_FLOW(StructureType::gate, 1);
  ASSERT_EQ(NWITHDRAWALS_IN_STEP, NWITHDRAWALS + 3);
  ASSERT_EQ(NTRIBUTARIES_IN_STEP, NTRIBUTARIES + 3);
  const double q[] = {2.0, 1.0, 0.5};
  for (int n = 0; n < 3; ++n) {
    const int w = NWITHDRAWALS + 1 + n, t = NTRIBUTARIES + 1 + n;
    EXPECT_EQ(IWD(w), 3);
    EXPECT_EQ(WITHDRAWAL_BRANCH(w), 1);
    EXPECT_EQ(QWD(w), q[n]);
    EXPECT_EQ(ITR(t), 7);
    EXPECT_EQ(TRIBUTARY_BRANCH(t), 2);
    EXPECT_TRUE(TRIBUTARY_DENSITY_PLACEMENT(t));
    // What leaves the cells arrives in the entry, water and heat.
    double heat = 0.0;
    EXPECT_NEAR(drawn(w, heat, 3), QTR(t), 1e-14 * q[n]);
    EXPECT_NEAR(heat, QTR(t) * TTR(t), 1e-13 * q[n]);
    EXPECT_EQ(WITHDRAWAL_IS_STRUCTURE(w), 0);
  }
  EXPECT_NEAR(source_flow(3), -3.5, 1e-14);
  // Nothing of a structure entry reaches the outlets.
  EXPECT_EQ(BRANCH_OUTLET_COUNT(1), 0);
}

TEST_F(Transfer, zero_flow_appends_only_for_pipes) {
  QSPILL(1) = 0.0;
  QGATE(1) = 0.0;
  QPIPE(1) = 0.0;
  TRANSFER_STRUCTURE_FLOW(StructureType::spillway, 1);
  TRANSFER_STRUCTURE_FLOW(StructureType::gate, 1);
  EXPECT_EQ(NWITHDRAWALS_IN_STEP, NWITHDRAWALS);
  EXPECT_EQ(NTRIBUTARIES_IN_STEP, NTRIBUTARIES);
  TRANSFER_STRUCTURE_FLOW(StructureType::pipe, 1);
  EXPECT_EQ(NWITHDRAWALS_IN_STEP, NWITHDRAWALS + 1);
  EXPECT_EQ(NTRIBUTARIES_IN_STEP, NTRIBUTARIES + 1);
  EXPECT_EQ(QWD(NWITHDRAWALS_IN_STEP), 0.0);
  EXPECT_EQ(QTR(NTRIBUTARIES_IN_STEP), 0.0);
  EXPECT_EQ(source_flow(3), 0.0);
  // At the end of its branch it takes a slot of zero flow.
  at_branch_end(PIPE_LATERAL(1), PIPE_UPSTREAM_SEGMENT(1));
  TRANSFER_STRUCTURE_FLOW(StructureType::pipe, 1);
  EXPECT_EQ(BRANCH_OUTLET_COUNT(1), 1);
  EXPECT_EQ(QSTR(1, 1), 0.0);
  EXPECT_TRUE(POINT(1, 1));
  EXPECT_EQ(BRANCH_TOTAL_OUTFLOW(1), 0.0);
}

TEST_F(Transfer, reverse_flow_is_drawn_downstream_and_placed_upstream) {
  SPILLWAY_UPSTREAM_PLACEMENT(1) = " SPECIFY";
  SPILLWAY_UPSTREAM_TOP_ELEVATION(1) = 97.5;
  SPILLWAY_UPSTREAM_BOTTOM_ELEVATION(1) = 93.2;
  // Warmer water downstream, so that the entry's temperature says where it came from.
  for (int k = 2; k <= 11; ++k) T2(k, 7) = 30.0;
  QSPILL(1) = -1.5;
  TRANSFER_STRUCTURE_FLOW(StructureType::spillway, 1);
  const int w = NWITHDRAWALS + 1, t = NTRIBUTARIES + 1;
  ASSERT_EQ(NWITHDRAWALS_IN_STEP, w);
  ASSERT_EQ(NTRIBUTARIES_IN_STEP, t);
  EXPECT_EQ(IWD(w), 7);
  EXPECT_EQ(WITHDRAWAL_BRANCH(w), 2);
  EXPECT_EQ(QWD(w), 1.5);
  EXPECT_EQ(ITR(t), 3);
  EXPECT_EQ(TRIBUTARY_BRANCH(t), 1);
  EXPECT_EQ(QTR(t), 1.5);
  EXPECT_TRUE(TRIBUTARY_SPECIFY_PLACEMENT(t));
  EXPECT_FALSE(TRIBUTARY_DENSITY_PLACEMENT(t));
  EXPECT_EQ(TRIBUTARY_TOP_ELEVATION(t), 97.5);
  EXPECT_EQ(TRIBUTARY_BOTTOM_ELEVATION(t), 93.2);
  EXPECT_NEAR(TTR(t), 30.0, 1e-12);
  EXPECT_NEAR(source_flow(7), -1.5, 1e-14);
  EXPECT_EQ(source_flow(3), 0.0);
}

TEST_F(Transfer, a_cut_off_segment_draws_water_and_heat_from_the_current_upstream_segment) {
  CUS(1) = 3;
  SPILLWAY_UPSTREAM_SEGMENT(1) = 2;
  for (int k = 2; k <= 11; ++k) T2(k, 2) = 0.0;  // what a removed segment keeps
  QSPILL(1) = 2.0;
  TRANSFER_STRUCTURE_FLOW(StructureType::spillway, 1);
  const int w = NWITHDRAWALS + 1, t = NTRIBUTARIES + 1;
  EXPECT_EQ(IWD(w), 2);
  EXPECT_EQ(source_flow(2), 0.0);
  EXPECT_NEAR(source_flow(3), -2.0, 1e-14);
  double heat = 0.0;
  drawn(w, heat, 3);
  EXPECT_NEAR(heat, QTR(t) * TTR(t), 1e-13);
  EXPECT_GT(TTR(t), 6.0);
}

TEST_F(Transfer, into_the_start_of_a_branch_as_outlet_inflow) {
  // A gate at the end of branch 1 feeds the first segment of branch 2.
  at_branch_end(GATE_LATERAL(1), GATE_UPSTREAM_SEGMENT(1));
  GATE_DOWNSTREAM_SEGMENT(1) = 6;
  QGATE(1) = 3.0;
  TRANSFER_STRUCTURE_FLOW(StructureType::gate, 1);
  EXPECT_EQ(BRANCH_OUTLET_COUNT(1), 1);
  EXPECT_EQ(QSTR(1, 1), 3.0);
  EXPECT_NEAR(BRANCH_TOTAL_OUTFLOW(1), 3.0, 1e-14);
  EXPECT_NEAR(OUTLET_INFLOW(2), 3.0, 1e-14);
  EXPECT_NEAR(OUTLET_INFLOW_TEMPERATURE(2), BRANCH_OUTFLOW_TEMPERATURE(1), 1e-12);
  EXPECT_EQ(NTRIBUTARIES_IN_STEP, NTRIBUTARIES);
  EXPECT_EQ(source_flow(4), 0.0);  // an outlet takes its water through the downstream face

  // With an upstream head boundary the branch does not take outlet inflow
  // into QIN: the water comes as a tributary entry as well.
  start_attempt();
  UPSTREAM_HEAD_BOUNDARY(2) = true;
  TRANSFER_STRUCTURE_FLOW(StructureType::gate, 1);
  EXPECT_NEAR(OUTLET_INFLOW(2), 3.0, 1e-14);
  ASSERT_EQ(NTRIBUTARIES_IN_STEP, NTRIBUTARIES + 1);
  EXPECT_EQ(ITR(NTRIBUTARIES_IN_STEP), 6);
  EXPECT_EQ(QTR(NTRIBUTARIES_IN_STEP), 3.0);
  UPSTREAM_HEAD_BOUNDARY(2) = false;

  // A lateral spillway into the start of branch 2: outlet inflow, its
  // withdrawal marked as feeding a branch.
  start_attempt();
  SPILLWAY_DOWNSTREAM_SEGMENT(1) = 6;
  QSPILL(1) = 2.0;
  TRANSFER_STRUCTURE_FLOW(StructureType::spillway, 1);
  EXPECT_EQ(WITHDRAWAL_IS_STRUCTURE(NWITHDRAWALS + 1), 1);
  EXPECT_NEAR(OUTLET_INFLOW(2), 2.0, 1e-14);
  EXPECT_EQ(NTRIBUTARIES_IN_STEP, NTRIBUTARIES);
}

TEST_F(Transfer, two_structures_at_one_branch_end_carry_the_totals_so_far) {
  at_branch_end(SPILLWAY_LATERAL(1), SPILLWAY_UPSTREAM_SEGMENT(1));
  at_branch_end(GATE_LATERAL(1), GATE_UPSTREAM_SEGMENT(1));
  SPILLWAY_CREST(1) = 99.5;  // from the warm top
  GATE_CREST(1) = 90.5;      // from the cold bottom
  QSPILL(1) = 2.0;
  QGATE(1) = 3.0;
  TRANSFER_STRUCTURE_FLOW(StructureType::spillway, 1);
  const double after_first = BRANCH_OUTFLOW_TEMPERATURE(1);
  TRANSFER_STRUCTURE_FLOW(StructureType::gate, 1);
  const int t1 = NTRIBUTARIES + 1, t2 = NTRIBUTARIES + 2;
  ASSERT_EQ(NTRIBUTARIES_IN_STEP, t2);
  EXPECT_EQ(BRANCH_OUTLET_COUNT(1), 2);
  EXPECT_NEAR(BRANCH_TOTAL_OUTFLOW(1), 5.0, 1e-14);
  EXPECT_EQ(TTR(t1), after_first);
  EXPECT_EQ(TTR(t2), BRANCH_OUTFLOW_TEMPERATURE(1));
  EXPECT_LT(TTR(t2), TTR(t1));
  // The branch's outflow holds the heat of both, layer by layer.
  double heat = 0.0;
  for (int k = 2; k <= 11; ++k) heat += QOUT(k, 1) * T2(k, 4);
  EXPECT_NEAR(heat, 5.0 * TTR(t2), 1e-12);
}

TEST_F(Transfer, oxygen_below_spillways_and_gates_and_its_flags) {
  DO_ON = true;
  for (int j = 1; j <= 2; ++j) {
    SPILLWAY_GAS_SWITCH(j) = GATE_GAS_SWITCH(j) = "      ON";
    SPILLWAY_GAS_EQUATION(j) = GATE_GAS_EQUATION(j) = 1;
    SPILLWAY_GAS_COEFF_A(j) = GATE_GAS_COEFF_A(j) = 1.0;
    SPILLWAY_GAS_COEFF_B(j) = GATE_GAS_COEFF_B(j) = 100.0;
  }
  PRESSURE_RATIO(7) = 0.9;  // the receiving segment's pressure differs
  QSPILL(1) = 100.0;
  QGATE(1) = 100.0;
  TRANSFER_STRUCTURE_FLOW(StructureType::spillway, 1);
  TRANSFER_STRUCTURE_FLOW(StructureType::gate, 1);
  const int w1 = NWITHDRAWALS + 1, w2 = NWITHDRAWALS + 2;
  const int t1 = NTRIBUTARIES + 1, t2 = NTRIBUTARIES + 2;
  EXPECT_TRUE(SPILLWAY_GAS_WITHDRAWAL(w1, 1));
  EXPECT_TRUE(GATE_GAS_WITHDRAWAL(w2, 1));
  EXPECT_FALSE(SPILLWAY_GAS_WITHDRAWAL(w2, 1));
  EXPECT_FALSE(GATE_GAS_WITHDRAWAL(w1, 1));
  // 103.5313 % of saturation at the entry's temperature, the spillway's at
  // the receiving segment's pressure, the gate's at its own.
  double expected = 0.0;
  DISSOLVED_GAS_BELOW_STRUCTURE(0.9, 0, 1, TTR(t1), expected);
  EXPECT_EQ(CTR(DO_INDEX, t1), expected);
  DISSOLVED_GAS_BELOW_STRUCTURE(1.0, 1, 1, TTR(t2), expected);
  EXPECT_EQ(CTR(DO_INDEX, t2), expected);

  // At a branch end: the oxygen of the whole outflow is reset, and no flag set.
  start_attempt();
  at_branch_end(SPILLWAY_LATERAL(2), SPILLWAY_UPSTREAM_SEGMENT(2));
  QSPILL(2) = 100.0;
  TRANSFER_STRUCTURE_FLOW(StructureType::spillway, 2);
  double mass = 0.0;
  for (int k = 2; k <= 11; ++k) {
    double g = 6.0;
    DISSOLVED_GAS_BELOW_STRUCTURE(1.0, 0, 2, T2(k, 4), g);
    mass += QOUT(k, 1) * g;
  }
  EXPECT_NEAR(OUTFLOW_CONCENTRATION(DO_INDEX, 1), mass / BRANCH_TOTAL_OUTFLOW(1), 1e-12);
  for (bool flag : SPILLWAY_GAS_WITHDRAWAL) EXPECT_FALSE(flag);
  DISSOLVED_GAS_BELOW_STRUCTURE(0.9, 0, 2, TTR(NTRIBUTARIES + 1), expected);
  EXPECT_EQ(CTR(DO_INDEX, NTRIBUTARIES + 1), expected);

  // Without oxygen simulated, nothing is reset and nothing flagged.
  start_attempt();
  DO_ON = false;
  TRANSFER_STRUCTURE_FLOW(StructureType::spillway, 1);
  TRANSFER_STRUCTURE_FLOW(StructureType::gate, 1);
  for (bool flag : SPILLWAY_GAS_WITHDRAWAL) EXPECT_FALSE(flag);
  for (bool flag : GATE_GAS_WITHDRAWAL) EXPECT_FALSE(flag);
  EXPECT_NEAR(CTR(DO_INDEX, t1), 6.0, 1e-12);
  EXPECT_NEAR(CTR(DO_INDEX, t2), 6.0, 1e-12);
}

TEST_F(Transfer, reverse_flow_without_a_downstream_segment_moves_nothing) {
  ScratchDir dir;
  SPILLWAY_DOWNSTREAM_SEGMENT(1) = 0;
  GATE_DOWNSTREAM_SEGMENT(1) = 0;
  PIPE_DOWNSTREAM_SEGMENT(1) = 0;
  JDAY = 60.25;
  for (int attempt = 1; attempt <= 2; ++attempt) {
    start_attempt();
    QSPILL(1) = -1.0;
    QGATE(1) = -1.0;
    QPIPE(1) = -1.0;
    TRANSFER_STRUCTURE_FLOW(StructureType::spillway, 1);
    TRANSFER_STRUCTURE_FLOW(StructureType::gate, 1);
    EXPECT_EQ(QSPILL(1), 0.0);
    EXPECT_EQ(QGATE(1), 0.0);
    EXPECT_EQ(NWITHDRAWALS_IN_STEP, NWITHDRAWALS);
    // A pipe at zero flow still takes its entry, empty.
    TRANSFER_STRUCTURE_FLOW(StructureType::pipe, 1);
    EXPECT_EQ(QPIPE(1), 0.0);
    EXPECT_EQ(NWITHDRAWALS_IN_STEP, NWITHDRAWALS + 1);
    EXPECT_EQ(QWD(NWITHDRAWALS + 1), 0.0);
    EXPECT_EQ(NTRIBUTARIES_IN_STEP, NTRIBUTARIES);
    EXPECT_EQ(source_flow(3), 0.0);
  }
  units::close_all();
  EXPECT_EQ(read_file("tv.wrn"),
            "Reverse flow through spillway 1 without a downstream segment set to 0 at Julian day 60.250\n"
            "Reverse flow through gate 1 without a downstream segment set to 0 at Julian day 60.250\n"
            "Reverse flow through pipe 1 without a downstream segment set to 0 at Julian day 60.250\n");
}

}  // namespace
}  // namespace tv
