// The structure stages inside the whole assembly of an attempt: pumps
// switched by the level at their intake with hysteresis and operating days,
// the third pump following the observed elevation, a repeated attempt giving
// the same entries, slots, flows, gas marks and pump states bit for bit with
// no heap allocation, and a gas mark gone once its structure has closed.
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "support/allocation_counter.h"
#include "column_fixture.h"
#include "common/option_flags.h"
#include "driver/run_model.h"
#include "structures/observed_elevations.h"
#include "structures/pipe_flow.h"
#include "structures/pump_stage.h"
#include "structures/sources_sinks.h"
#include "structures/structure_stages.h"
#include "structures/transfer_structure_flow.h"
#include "test_support.h"

namespace tv {
namespace {

using namespace tv::testing;

// Branch 1: segments 2-4; branch 2: segments 6-7. Three pumps, a spillway, a
// pipe and a gate, each lateral from segment 3 into segment 7.
DimensionTuple with_structures() {
  DimensionTuple d = column_dimensions();
  d.branches = 2;
  d.segments = 8;
  d.structmax = 1;
  d.spillways = 1;
  d.pipes = 1;
  d.gates = 1;
  d.pumps = 3;
  return d;
}

class Stages : public ::testing::Test {
 protected:
  Stages() : column_(with_structures()) {}
  void SetUp() override {
    write_file("el_obs.npt", "observed elevations\n\n\n" + std::string("         0.0         0.0        99.5\n") +
                                 "     99999.0         0.0        99.5\n");
    OPEN_OBSERVED_ELEVATIONS();
    OBSERVED_ELEVATION_DAY = 0.0;
    RESET_OBSERVED_ELEVATIONS();
    JDAY = 65.0;
    DLT = 60.0;
    // The pipe unit's own state, as the reader allocates it.
    ALLOCATE_CULVERT_ARRAYS();
    ALLOCATE_PIPE_ARRAYS();
    waterbody(1, 1, 2, 90.0, 1);
    branch(1, 2, 4);
    branch(2, 6, 7);
    CUS(1) = 2;
    CUS(2) = 6;
    column_.linear();
    BRANCH_STRUCTURE_COUNT.fill(0);
    NACTIVE_CONSTITUENTS = 1;
    ACTIVE_CONSTITUENT_LIST(1) = DO_INDEX;
    for (int i = 1; i <= NSEGMENTS; ++i) {
      PRESSURE_RATIO(i) = 1.0;
      for (int k = 2; k <= 11; ++k) CONSTITUENT_CONCENTRATION(k, i, DO_INDEX) = 6.0;
    }
    TRIBUTARIES_PRESENT = WITHDRAWALS_PRESENT = true;
    SPILLWAYS_PRESENT = PIPES_PRESENT = GATES_PRESENT = PUMPS_PRESENT = true;
    ALLOCATE_STRUCTURE_TRANSFER();
    for (int p = 1; p <= NPUMPS; ++p) {
      PUMP_LATERAL(p) = true;
      PUMP_UPSTREAM_SEGMENT(p) = 3;
      PUMP_UPSTREAM_BRANCH(p) = PUMP_UPSTREAM_WATERBODY(p) = 1;
      PUMP_DOWNSTREAM_SEGMENT(p) = 7;
      PUMP_DOWNSTREAM_BRANCH(p) = 2;
      PUMP_ELEVATION(p) = 95.5;
      PUMP_TOP_LIMIT(p) = 2;
      PUMP_BOTTOM_LIMIT(p) = 11;
      PUMP_DOWNSTREAM_PLACEMENT(p) = " DENSITY";
      PUMP_START_DAY(p) = 60.0;
      PUMP_END_DAY(p) = 70.0;
      PUMP_ON_LEVEL(p) = 200.0;  // off unless a case says otherwise
      PUMP_OFF_LEVEL(p) = 0.0;
      QPUMP(p) = 0.0;
    }
  }
  void TearDown() override {
    RELEASE_STRUCTURE_TRANSFER();
    units::close_all();
  }
  // The intake level of segment 3 in the unsloped branch, m.
  static void level(double e) { Z(3) = LAYER_TOP_ELEVATION(2, 3) - e; }
  static int pump_entries() { return NWITHDRAWALS_IN_STEP - NWITHDRAWALS; }

  ScratchDir dir_;
  Column column_;
};

TEST_F(Stages, pumps_switch_by_their_intake_level_within_their_days) {
  struct Row {
    const char* what;
    double jday, level, on, off, q;
    bool running_before, running_after, flows;
  } rows[] = {
      {"between the levels, stopped: stays off", 65.0, 98.5, 99.0, 98.0, 1.0, false, false, false},
      {"between the levels, running: keeps running", 65.0, 98.5, 99.0, 98.0, 1.0, true, true, true},
      {"at the on level: starts", 65.0, 99.0, 99.0, 98.0, 1.0, false, true, true},
      {"at the off level: stops", 65.0, 98.0, 99.0, 98.0, 1.0, true, false, false},
      {"at the off level that is also the on level: stops", 65.0, 98.0, 98.0, 98.0, 1.0, true, false, false},
      {"on its start day: may run", 60.0, 99.5, 99.0, 98.0, 1.0, false, true, true},
      {"before its start day: keeps its state, no flow", 59.9, 99.5, 99.0, 98.0, 1.0, true, true, false},
      {"on its end day: off", 70.0, 99.5, 99.0, 98.0, 1.0, true, false, false},
      {"no flow: a running pump keeps running, moving nothing", 65.0, 99.5, 99.0, 98.0, 0.0, true, true, false},
      {"no flow: a stopped pump never starts", 65.0, 99.5, 99.0, 98.0, 0.0, false, false, false},
  };
  for (const Row& r : rows) {
    JDAY = r.jday;
    level(r.level);
    PUMP_ON_LEVEL(1) = r.on;
    PUMP_OFF_LEVEL(1) = r.off;
    QPUMP(1) = r.q;
    PUMP_RUNNING(1) = r.running_before;
    NWITHDRAWALS_IN_STEP = NWITHDRAWALS;
    NTRIBUTARIES_IN_STEP = NTRIBUTARIES;
    CELL_SOURCE_FLOW.fill(0.0);
    PUMP_STAGE();
    EXPECT_EQ(PUMP_RUNNING(1), r.running_after) << r.what;
    EXPECT_EQ(pump_entries(), r.flows ? 1 : 0) << r.what;
    if (r.flows) {
      EXPECT_EQ(QTR(NTRIBUTARIES_IN_STEP), r.q) << r.what;
    }
  }
}

TEST_F(Stages, the_third_pump_follows_the_observed_elevation) {
  // Its control-file levels (on 200 m) never act.
  QPUMP(3) = 1.0;
  READ_OBSERVED_ELEVATIONS();
  const double e = OBSERVED_ELEVATION;
  EXPECT_NEAR(e, 99.5, 1e-12);
  Z(3) = 0.0;
  LAYER_TOP_ELEVATION(2, 3) = e;
  PUMP_STAGE();
  EXPECT_TRUE(PUMP_RUNNING(3));
  LAYER_TOP_ELEVATION(2, 3) = e - 0.03;
  PUMP_STAGE();
  EXPECT_FALSE(PUMP_RUNNING(3));
  LAYER_TOP_ELEVATION(2, 3) = 100.0;
}

TEST_F(Stages, intake_level_at_the_centre_or_at_the_downstream_face) {
  branch(1, 2, 4, 0.01);
  PUMP_UPSTREAM_SEGMENT(1) = 4;
  Z(4) = 0.5;
  const double centre = LAYER_TOP_ELEVATION(2, 4) - 0.5 * SLOPE_COSINE(1);
  EXPECT_EQ(PUMP_INTAKE_LEVEL(1), centre);
  PUMP_LATERAL(1) = false;
  EXPECT_EQ(PUMP_INTAKE_LEVEL(1), centre - SLOPE_SINE(1) * 20.0 * 0.5);
}

// Everything that the structure stages leave of an attempt.
std::vector<double> attempt_state() {
  std::vector<double> s;
  auto put = [&s](const auto& a) {
    for (const auto& v : a) s.push_back(static_cast<double>(v));
  };
  s.push_back(NWITHDRAWALS_IN_STEP);
  s.push_back(NTRIBUTARIES_IN_STEP);
  put(IWD), put(QWD), put(QSW), put(WD_TOP_LAYER), put(WD_BOTTOM_LAYER), put(WITHDRAWAL_IS_STRUCTURE);
  put(ITR), put(QTR), put(TTR), put(CTR), put(TRIBUTARY_LAYER_FRACTION);
  put(QSTR), put(BRANCH_OUTLET_COUNT), put(QOUT), put(OUTLET_INFLOW);
  put(SPILLWAY_GAS_WITHDRAWAL), put(GATE_GAS_WITHDRAWAL), put(PUMP_RUNNING);
  put(QSPILL), put(QGATE), put(QPIPE), put(CELL_SOURCE_FLOW);
  return s;
}

TEST_F(Stages, a_repeated_attempt_is_the_same_and_allocates_nothing) {
  DO_ON = true;
  // A spillway 0.5 m under water, a dry pipe (no diameter), a gate
  // following its flow series with its gas switch on, a pump that starts.
  SPILLWAY_LATERAL(1) = GATE_LATERAL(1) = PIPE_LATERAL(1) = true;
  SPILLWAY_UPSTREAM_SEGMENT(1) = GATE_UPSTREAM_SEGMENT(1) = PIPE_UPSTREAM_SEGMENT(1) = 3;
  SPILLWAY_UPSTREAM_BRANCH(1) = GATE_UPSTREAM_BRANCH(1) = PIPE_UPSTREAM_BRANCH(1) = 1;
  SPILLWAY_UPSTREAM_WATERBODY(1) = GATE_UPSTREAM_WATERBODY(1) = PIPE_UPSTREAM_WATERBODY(1) = 1;
  SPILLWAY_DOWNSTREAM_SEGMENT(1) = GATE_DOWNSTREAM_SEGMENT(1) = PIPE_DOWNSTREAM_SEGMENT(1) = 7;
  SPILLWAY_DOWNSTREAM_BRANCH(1) = GATE_DOWNSTREAM_BRANCH(1) = PIPE_DOWNSTREAM_BRANCH(1) = 2;
  SPILLWAY_DOWNSTREAM_WATERBODY(1) = GATE_DOWNSTREAM_WATERBODY(1) = PIPE_DOWNSTREAM_WATERBODY(1) = 1;
  SPILLWAY_CREST(1) = 99.5;
  SPILLWAY_FREE_COEFF(1) = 3.0;
  SPILLWAY_FREE_EXPONENT(1) = 1.5;
  SPILLWAY_UPSTREAM_BOTTOM_LAYER(1) = GATE_UPSTREAM_BOTTOM_LAYER(1) = PIPE_UPSTREAM_BOTTOM_LAYER(1) = 11;
  SPILLWAY_UPSTREAM_TOP_LAYER(1) = GATE_UPSTREAM_TOP_LAYER(1) = PIPE_UPSTREAM_TOP_LAYER(1) = 2;
  GATE_CREST(1) = PIPE_UPSTREAM_INVERT(1) = 93.5;
  GATE_SERIES_KIND(1) = "    FLOW";
  GATE_OPENING(1) = 2.0;
  GATE_GAS_SWITCH(1) = "      ON";
  GATE_GAS_EQUATION(1) = 1;
  GATE_GAS_COEFF_B(1) = 110.0;
  QPUMP(1) = 0.3;
  PUMP_ON_LEVEL(1) = 99.0;
  PUMP_OFF_LEVEL(1) = 98.0;
  for (int i = 1; i <= NSEGMENTS; ++i) {
    ELWS(i) = 100.0;
    Z(i) = 0.0;
  }

  ASSEMBLE_SOURCES_SINKS();
  const std::vector<double> first = attempt_state();
  EXPECT_EQ(NWITHDRAWALS_IN_STEP, NWITHDRAWALS + 4);  // spillway, pump, pipe, gate
  EXPECT_EQ(IWD(NWITHDRAWALS + 4), 3);
  EXPECT_EQ(QWD(NWITHDRAWALS + 4), 2.0);
  EXPECT_TRUE(GATE_GAS_WITHDRAWAL(NWITHDRAWALS + 4, 1));
  EXPECT_TRUE(PUMP_RUNNING(1));
  EXPECT_NEAR(QSPILL(1), 3.0 * std::pow(0.5, 1.5), 1e-15);

  // The restore of a rejected attempt clears the source flows.
  CELL_SOURCE_FLOW.fill(0.0);
  const int64_t before = heap_allocations();
  ASSEMBLE_SOURCES_SINKS();
  EXPECT_EQ(heap_allocations() - before, 0);
  EXPECT_EQ(attempt_state(), first);

  // Once the gate has closed, the next step marks nothing: the withdrawal
  // outputs would otherwise divide by its zero flow.
  GATE_OPENING(1) = 0.0;
  CELL_SOURCE_FLOW.fill(0.0);
  ASSEMBLE_SOURCES_SINKS();
  for (bool flag : GATE_GAS_WITHDRAWAL) EXPECT_FALSE(flag);
  EXPECT_EQ(NWITHDRAWALS_IN_STEP, NWITHDRAWALS + 3);
}

}  // namespace
}  // namespace tv
