// The heat of the flows of a branch on hand-set branches: each case of the
// table sets one flow and checks the heat it books into the cells and the
// budgets; the heat sources of a step and the budgets' increments agree; and
// the temperature step takes in the junction heat of a later waterbody, skips
// the surface budgets without heat exchange and solves no column of a branch
// without active segments.
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <string>
#include <vector>

#include "heat/flow_heat_terms.h"
#include "heat/heat_fixture.h"
#include "heat/temperature_step.h"
#include "support/allocation_counter.h"

namespace tv {
namespace {

using namespace tv::testing;

// Distinct start-of-step temperatures of every cell.
void distinct_temperatures() {
  for (int i = 1; i <= NSEGMENTS; ++i)
    for (int k = 1; k <= NLAYERS; ++k) T1(k, i) = T2(k, i) = 10.0 + k + 0.1 * i;
}

double total_source() {
  double s = 0.0;
  for (int i = 1; i <= NSEGMENTS; ++i)
    for (int k = 1; k <= NLAYERS; ++k) s += HEAT_SOURCE(k, i);
  return s;
}

double total_budget() {
  double s = 0.0;
  for (int jb = 1; jb <= NBRANCHES; ++jb) s += HeatBranches::energy_budget(jb);
  return s;
}

// One branch of 3 segments (2-4) and 3 water layers, two tributary and two
// withdrawal entries, DLT = 10 s.
struct Case {
  std::string name;
  std::function<void()> set;
  std::function<void()> check;
};

TEST(FlowHeatTerms, EachFlowBooksItsHeatOnce) {
  const double dlt = 10.0;
  const std::vector<Case> cases = {
      {"a negative tributary entry removes heat at the cells' own temperatures",
       [] {
         NTRIBUTARIES_IN_STEP = 1;
         TRIBUTARY_BRANCH(1) = 1;
         ITR(1) = 3;
         QTR(1) = -2.0;
         TTR(1) = 50.0;
         TRIBUTARY_TOP_LAYER(1) = 2;
         TRIBUTARY_BOTTOM_LAYER(1) = 3;
         TRIBUTARY_LAYER_FRACTION(2, 1) = 0.25;
         TRIBUTARY_LAYER_FRACTION(3, 1) = 0.75;
       },
       [dlt] {
         EXPECT_DOUBLE_EQ(HEAT_SOURCE(2, 3), T2(2, 3) * -2.0 * 0.25);
         EXPECT_DOUBLE_EQ(HEAT_SOURCE(3, 3), T2(3, 3) * -2.0 * 0.75);
         EXPECT_DOUBLE_EQ(BRANCH_VOLUME_TRIBUTARY(1), -2.0 * dlt);
       }},
      {"a tributary entry upstream of CUS enters at CUS",
       [] {
         CUS(1) = 3;
         NTRIBUTARIES_IN_STEP = 1;
         TRIBUTARY_BRANCH(1) = 1;
         ITR(1) = 2;
         QTR(1) = 1.5;
         TTR(1) = 30.0;
         TRIBUTARY_TOP_LAYER(1) = TRIBUTARY_BOTTOM_LAYER(1) = 2;
         TRIBUTARY_LAYER_FRACTION(2, 1) = 1.0;
       },
       [dlt] {
         EXPECT_EQ(HEAT_SOURCE(2, 2), 0.0);
         EXPECT_DOUBLE_EQ(HEAT_SOURCE(2, 3), 45.0);
         EXPECT_DOUBLE_EQ(BRANCH_ENERGY_TRIBUTARY(1), 45.0 * dlt);
       }},
      {"structure entries are booked with both presence flags false",
       [] {
         TRIBUTARIES_PRESENT = WITHDRAWALS_PRESENT = false;
         NTRIBUTARIES_IN_STEP = 2;
         NWITHDRAWALS_IN_STEP = 2;
         TRIBUTARY_BRANCH(2) = 1;
         ITR(2) = 4;
         QTR(2) = 3.0;
         TTR(2) = 20.0;
         TRIBUTARY_TOP_LAYER(2) = TRIBUTARY_BOTTOM_LAYER(2) = 4;
         TRIBUTARY_LAYER_FRACTION(4, 2) = 1.0;
         WITHDRAWAL_BRANCH(2) = 1;
         IWD(2) = 2;
         QWD(2) = 3.0;
         WD_TOP_LAYER(2) = WD_BOTTOM_LAYER(2) = 3;
         QSW(3, 2) = 3.0;
       },
       [dlt] {
         EXPECT_DOUBLE_EQ(HEAT_SOURCE(4, 4), 60.0);
         EXPECT_DOUBLE_EQ(HEAT_SOURCE(3, 2), -T2(3, 2) * 3.0);
         EXPECT_DOUBLE_EQ(BRANCH_VOLUME_TRIBUTARY(1), 3.0 * dlt);
         EXPECT_DOUBLE_EQ(BRANCH_VOLUME_WITHDRAWAL(1), -3.0 * dlt);
       }},
      {"a withdrawal entry with QWD exactly 0 changes nothing",
       [] {
         WITHDRAWALS_PRESENT = true;
         NWITHDRAWALS_IN_STEP = 1;
         WITHDRAWAL_BRANCH(1) = 1;
         IWD(1) = 3;
         QWD(1) = 0.0;
         WD_TOP_LAYER(1) = 2;
         WD_BOTTOM_LAYER(1) = 4;
         for (int k = 2; k <= 4; ++k) QSW(k, 1) = 1.0;
       },
       [] {
         EXPECT_EQ(total_source(), 0.0);
         EXPECT_EQ(BRANCH_VOLUME_WITHDRAWAL(1), 0.0);
         EXPECT_EQ(BRANCH_ENERGY_WITHDRAWAL(1), 0.0);
       }},
      {"a continuing branch takes U x BHR x T at CUS - 1 and adds QIN x DLT",
       [] {
         UPSTREAM_FROM_BRANCH(1) = true;
         QIN(1) = 3.0;
         TIN(1) = 99.0;
         BRANCH_INFLOW_LAYER_FRACTION(2, 1) = 1.0;
         U(2, 1) = 0.2;   // into the branch: the boundary segment's temperature
         U(3, 1) = -0.1;  // out of it: the first segment's
         U(4, 1) = 0.0;
         T1(2, 1) = T1(3, 1) = 40.0;
         T1(3, 2) = 5.0;
       },
       [dlt] {
         EXPECT_DOUBLE_EQ(HEAT_SOURCE(2, 2), 0.2 * BHR(2, 1) * 40.0);
         EXPECT_DOUBLE_EQ(HEAT_SOURCE(3, 2), -0.1 * BHR(3, 1) * 5.0);
         EXPECT_EQ(HEAT_SOURCE(4, 2), 0.0);
         EXPECT_DOUBLE_EQ(BRANCH_VOLUME_INFLOW(1), 3.0 * dlt);
       }},
      {"evaporation, precipitation, the distributed tributary, the outlet",
       [] {
         EVAPORATION_ON(1) = PRECIPITATION_ON(1) = DISTRIBUTED_TRIBUTARY_ON(1) = true;
         EV_SEGMENT(2) = 0.01;
         SEGMENT_PRECIPITATION_FLOW(3) = 0.02;
         PRECIPITATION_TEMPERATURE(1) = 4.0;
         SEGMENT_DISTRIBUTED_TRIBUTARY_FLOW(3) = 0.5;
         SEGMENT_DISTRIBUTED_TRIBUTARY_FLOW(4) = -0.5;
         TDTR(1) = 12.0;
         QOUT(3, 1) = 2.0;
         T2(3, 5) = 33.0;  // the boundary segment's temperature leaves
       },
       [dlt] {
         EXPECT_DOUBLE_EQ(HEAT_SOURCE(2, 2), -0.01 * T2(2, 2));
         EXPECT_DOUBLE_EQ(HEAT_SOURCE(2, 3), 0.02 * 4.0 + 12.0 * 0.5);
         EXPECT_DOUBLE_EQ(HEAT_SOURCE(2, 4), T2(2, 4) * -0.5);
         EXPECT_DOUBLE_EQ(HEAT_SOURCE(3, 4), -2.0 * 33.0);
         EXPECT_DOUBLE_EQ(VOLEV(1), -0.01 * dlt);
         EXPECT_DOUBLE_EQ(BRANCH_VOLUME_OUTFLOW(1), -2.0 * dlt);
       }},
      {"head faces upwind, external heads",
       [] {
         branch(1, 2, 4, 0.0, -1, -1);
         UPSTREAM_HEAD_FLOW(2, 1) = 1.0;
         UPSTREAM_HEAD_FLOW(3, 1) = -1.0;
         DOWNSTREAM_HEAD_FLOW(2, 1) = 2.0;
         DOWNSTREAM_HEAD_FLOW(3, 1) = -2.0;
       },
       [] {
         EXPECT_DOUBLE_EQ(UPSTREAM_HEAD_HEAT_FLUX(2, 1), T2(2, 1));
         EXPECT_DOUBLE_EQ(UPSTREAM_HEAD_HEAT_FLUX(3, 1), -T2(3, 2));
         EXPECT_DOUBLE_EQ(DOWNSTREAM_HEAD_HEAT_FLUX(2, 1), 2.0 * T2(2, 4));
         EXPECT_DOUBLE_EQ(DOWNSTREAM_HEAD_HEAT_FLUX(3, 1), -2.0 * T2(3, 5));
         EXPECT_DOUBLE_EQ(HEAT_SOURCE(2, 4), -2.0 * T2(2, 4));
         EXPECT_DOUBLE_EQ(BRANCH_VOLUME_UPSTREAM_HEAD(1), 0.0);
       }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    HeatBranches b(HeatGrid{{{3}}, 3, 100.0, 1.0, 10.0, 2, 2});
    DLT = dlt;
    distinct_temperatures();
    c.set();
    HeatBranches::loop_state(1);
    FLOW_HEAT_TERMS();
    c.check();
    // Every term is booked once: the budgets grew by DLT x the sources.
    EXPECT_NEAR(total_budget(), dlt * total_source(), 1e-12 * (1.0 + std::fabs(total_budget())));
  }
}

// Two branches of one waterbody, branch 1 ending at an internal head on
// branch 2: at its first segment (joined end to end) or at its second.
TEST(FlowHeatTerms, JunctionTermOnlyForASideJoin) {
  for (bool end_to_end : {true, false}) {
    SCOPED_TRACE(end_to_end ? "end to end" : "side");
    HeatBranches b(HeatGrid{{{3, 3}}, 3, 100.0, 1.0, 10.0});
    DLT = 10.0;
    distinct_temperatures();
    const int h = end_to_end ? 7 : 8;
    branch(1, 2, 4, 0.0, 0, h);
    branch(2, 7, 9, 0.0, end_to_end ? 4 : 0, 0);
    DOWNSTREAM_HEAD_BRANCH(1) = 2;
    UPSTREAM_HEAD_BRANCH(2) = 1;
    for (int k = 2; k <= 4; ++k) {
      DOWNSTREAM_HEAD_FLOW(k, 1) = 1.0;
      DOWNSTREAM_HEAD_STEP_HEAT(k, 1) = 150.0;
      DOWNSTREAM_HEAD_STEP_VOLUME(k, 1) = 10.0;
    }
    HeatBranches::loop_state(1);
    FLOW_HEAT_TERMS();
    const double into = HEAT_SOURCE(2, h) + HEAT_SOURCE(3, h) + HEAT_SOURCE(4, h);
    EXPECT_DOUBLE_EQ(into, end_to_end ? 0.0 : 45.0);
    EXPECT_DOUBLE_EQ(BRANCH_ENERGY_DOWNSTREAM_HEAD(2), end_to_end ? 0.0 : 450.0);
    EXPECT_DOUBLE_EQ(BRANCH_VOLUME_DOWNSTREAM_HEAD(2), end_to_end ? 0.0 : 30.0);
    // The branch's own head face is booked either way.
    EXPECT_DOUBLE_EQ(BRANCH_VOLUME_DOWNSTREAM_HEAD(1), -30.0);
  }
}

// Layer tops of a flat grid with its floor at 0 and the surface at the top
// of layer 2, for the junction unit's elevation overlap.
void flat_elevations(double dz) {
  for (int i = 1; i <= NSEGMENTS; ++i) {
    for (int k = 1; k <= NLAYERS; ++k) LAYER_TOP_ELEVATION(k, i) = (NLAYERS - k) * dz;
    ELWS(i) = LAYER_TOP_ELEVATION(2, i);
  }
}

// Waterbody 1 holds branch 1 (segments 2-4), waterbody 2 branch 2 (7-9),
// whose upstream or downstream end is an internal head on segment 3 of
// branch 1: the heat that the second waterbody's branch books into the first
// is in the first's sources when it is transported, in the same step.
TEST(TemperatureStep, JunctionHeatOfALaterWaterbodyIsTransportedInTheSameStep) {
  for (bool upstream : {true, false}) {
    SCOPED_TRACE(upstream ? "JUNCTION_SOURCE_UP" : "JUNCTION_SOURCE_DOWN");
    HeatBranches b(HeatGrid{{{3}, {3}}, 3, 100.0, 1.0, 10.0});
    DLT = 10.0;
    flat_elevations(1.0);
    for (int i = 1; i <= NSEGMENTS; ++i)
      for (int k = 1; k <= NLAYERS; ++k) T1(k, i) = T2(k, i) = 10.0;
    branch(2, 7, 9, 0.0, upstream ? 3 : 0, upstream ? 0 : 3);
    (upstream ? UPSTREAM_HEAD_BRANCH : DOWNSTREAM_HEAD_BRANCH)(2) = 1;
    // The boundary segment beyond the head end holds the water that crosses.
    const int beyond = upstream ? 6 : 10, end = upstream ? 7 : 9;
    for (int k = 2; k <= 4; ++k) {
      T2(k, beyond) = T1(k, beyond) = 25.0;
      T2(k, end) = T1(k, end) = 25.0;
      (upstream ? UPSTREAM_HEAD_STEP_VOLUME : DOWNSTREAM_HEAD_STEP_VOLUME)(k, 2) = 100.0;
      (upstream ? UPSTREAM_HEAD_STEP_HEAT : DOWNSTREAM_HEAD_STEP_HEAT)(k, 2) = 2500.0;
    }
    b.weights();
    HeatBranches::loop_state(2);
    if (upstream)
      UPSTREAM_HEAD_ELEVATIONS();
    else
      DOWNSTREAM_HEAD_ELEVATIONS();
    const double before = HeatBranches::heat(T2, CELL_AREA, 1);
    TEMPERATURE_STEP();
    // 10 m^3/s through each of three layers at 25 deg C, for 10 s: the head
    // segment gives it up (upstream end) or receives it (downstream end).
    const double expected = (upstream ? -1.0 : 1.0) * 3.0 * 10.0 * 25.0 * DLT;
    EXPECT_NEAR(HeatBranches::heat(T1, CELL_AREA_NEW, 1) - before, expected, 1e-9 * std::fabs(expected));
    EXPECT_NEAR(HeatBranches::energy_budget(1), expected, 1e-9 * std::fabs(expected));
  }
}

// Without heat exchange the surface, sediment and ice budgets stay as they
// are, while the flows still bring their heat and the transport still runs;
// a branch whose CUS lies beyond its last segment solves no column but books
// its inflow's volume.
TEST(TemperatureStep, HeatExchangeOffAndABranchWithoutActiveSegments) {
  HeatBranches b(HeatGrid{{{3, 3}}, 3, 100.0, 1.0, 10.0, 1});
  DLT = 10.0;
  distinct_temperatures();
  BRANCH_ENERGY_SURFACE(1) = 7.0;
  BRANCH_ENERGY_SEDIMENT(1) = 8.0;
  BRANCH_ENERGY_ICE(1) = 9.0;
  NTRIBUTARIES_IN_STEP = 1;
  TRIBUTARY_BRANCH(1) = 1;
  ITR(1) = 3;
  QTR(1) = 1.0;
  TTR(1) = 50.0;
  TRIBUTARY_TOP_LAYER(1) = TRIBUTARY_BOTTOM_LAYER(1) = 2;
  TRIBUTARY_LAYER_FRACTION(2, 1) = 1.0;
  CUS(2) = 10;  // beyond segment 9
  QIN(2) = 2.0;
  for (int k = 1; k <= NLAYERS; ++k)
    for (int i = 7; i <= 9; ++i) T1(k, i) = -5.0;
  b.weights();
  const double before = HeatBranches::heat(T2, CELL_AREA, 1);
  TEMPERATURE_STEP();
  EXPECT_EQ(BRANCH_ENERGY_SURFACE(1), 7.0);
  EXPECT_EQ(BRANCH_ENERGY_SEDIMENT(1), 8.0);
  EXPECT_EQ(BRANCH_ENERGY_ICE(1), 9.0);
  EXPECT_NEAR(HeatBranches::heat(T1, CELL_AREA_NEW, 1) - before, 50.0 * DLT, 1e-9);
  for (int k = 1; k <= NLAYERS; ++k)
    for (int i = 7; i <= 9; ++i) EXPECT_EQ(T1(k, i), -5.0);
  EXPECT_DOUBLE_EQ(BRANCH_VOLUME_INFLOW(2), 2.0 * DLT);
}

// Once its first steps have run (the solver's and the thread team's work
// space), a step of the limited scheme on a team of threads, with every kind
// of flow and a junction, allocates nothing on the heap.
TEST(TemperatureStep, AllocatesNothingOnceWarm) {
  HeatBranches b(HeatGrid{{{6, 3}}, 5, 100.0, 1.0, 10.0, 1, 1});
  omp_set_num_threads(4);
  ULTIMATE(1) = true;
  UPWIND(1) = false;
  DLT = 10.0;
  distinct_temperatures();
  branch(2, 10, 12, 0.0, 0, 4);
  DOWNSTREAM_HEAD_BRANCH(2) = 1;
  EVAPORATION_ON(1) = PRECIPITATION_ON(1) = true;
  NTRIBUTARIES_IN_STEP = NWITHDRAWALS_IN_STEP = 1;
  TRIBUTARY_BRANCH(1) = WITHDRAWAL_BRANCH(1) = 1;
  ITR(1) = 3;
  IWD(1) = 5;
  QTR(1) = QWD(1) = 1.0;
  TTR(1) = 20.0;
  TRIBUTARY_TOP_LAYER(1) = WD_TOP_LAYER(1) = 2;
  TRIBUTARY_BOTTOM_LAYER(1) = WD_BOTTOM_LAYER(1) = 6;
  for (int k = 2; k <= 6; ++k) {
    TRIBUTARY_LAYER_FRACTION(k, 1) = 0.2;
    QSW(k, 1) = 0.2;
    DOWNSTREAM_HEAD_FLOW(k, 2) = 0.1;
    DOWNSTREAM_HEAD_STEP_HEAT(k, 2) = 10.0;
    for (int i = 1; i <= NSEGMENTS; ++i) {
      U(k, i) = 0.01;
      W(k, i) = 1e-5;
      VERTICAL_MIXING_DIFFUSIVITY(k, i) = 1e-4;
    }
  }
  b.weights();
  for (int n = 0; n < 3; ++n) {
    TEMPERATURE_STEP();
    HeatBranches::advance();
  }
  const int64_t before = heap_allocations();
  for (int n = 0; n < 10; ++n) {
    TEMPERATURE_STEP();
    HeatBranches::advance();
  }
  EXPECT_EQ(heap_allocations() - before, 0);
  omp_set_num_threads(1);
}

}  // namespace
}  // namespace tv
