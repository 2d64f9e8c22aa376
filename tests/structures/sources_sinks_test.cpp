// The whole assembly of an attempt on a waterbody of two branches: every
// source and sink at once, the water booked into the cells equal to the
// water of the sources (the bookkeeping identity), a repeated attempt equal
// to the first bit for bit, and outlet inflows mixed by flow.
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "support/allocation_counter.h"
#include "column_fixture.h"
#include "driver/run_model.h"
#include "structures/observed_elevations.h"
#include "structures/sources_sinks.h"
#include "test_support.h"

namespace tv {
namespace {

using namespace tv::testing;

// Branch 1: segments 2-4 (its current upstream segment 3), outlets at 4.
// Branch 2: segments 7-8, a side arm whose downstream end is an internal head
// on segment 3 of branch 1. Both in one waterbody of the column's layers.
DimensionTuple two_branches() {
  DimensionTuple d = column_dimensions();
  d.branches = 2;
  d.segments = 9;
  d.tributaries = 3;
  d.withdrawals = 2;
  d.structmax = 2;
  d.generic = 1;
  return d;
}

class Assembly : public ::testing::Test {
 protected:
  Assembly() : column_(two_branches()) {}
  void SetUp() override {
    write_file("el_obs.npt", observed_elevations());
    OPEN_OBSERVED_ELEVATIONS();
    OBSERVED_ELEVATION_DAY = 0.0;
    RESET_OBSERVED_ELEVATIONS();
    JDAY = 60.0;
    DLT = 120.0;

    waterbody(1, 1, 2, 90.0, 1);
    branch(1, 2, 4);
    branch(2, 7, 8, 0.0, 0, 3);
    DOWNSTREAM_HEAD_BRANCH(2) = 1;
    CUS(1) = 3;
    CUS(2) = 7;
    column_.linear();
    NACTIVE_CONSTITUENTS = 1;
    ACTIVE_CONSTITUENT_LIST(1) = 1;
    for (int i = 1; i <= NSEGMENTS; ++i)
      for (int k = 2; k <= 11; ++k) CONSTITUENT_CONCENTRATION(k, i, 1) = 10.0 + k;

    // Surface flows.
    EVAPORATION_ON(1) = PRECIPITATION_ON(1) = true;
    for (int i = 1; i <= NSEGMENTS; ++i) WIND_AT_2M(i) = 3.0;
    TDEW(1) = 10.0;
    TAIR(1) = 15.0;
    WIND_FUNCTION_A(1) = 9.2;
    WIND_FUNCTION_B(1) = 0.46;
    WIND_FUNCTION_EXPONENT(1) = 2.0;
    PR(1) = 1.0e-6;
    PR(2) = 2.0e-6;
    DISTRIBUTED_TRIBUTARY_ON(1) = true;
    QDTR(1) = 0.7;

    // Tributaries: by density into a segment no longer active, between
    // elevations, and over the whole column of the side arm.
    TRIBUTARIES_PRESENT = true;
    const int itr[] = {2, 4, 8}, branch_of[] = {1, 1, 2};
    const double q[] = {3.0, 1.5, 0.8};
    for (int j = 1; j <= 3; ++j) {
      ITR(j) = itr[j - 1];
      TRIBUTARY_BRANCH(j) = branch_of[j - 1];
      QTR(j) = q[j - 1];
      TTR(j) = 15.0;
    }
    TRIBUTARY_DENSITY_PLACEMENT(1) = true;
    TRIBUTARY_SPECIFY_PLACEMENT(2) = true;
    TRIBUTARY_TOP_ELEVATION(2) = 97.5;
    TRIBUTARY_BOTTOM_ELEVATION(2) = 93.2;

    // Withdrawals: one from a segment no longer active, one from the side arm.
    WITHDRAWALS_PRESENT = true;
    IWD(1) = 2;
    WITHDRAWAL_BRANCH(1) = 1;
    QWD(1) = 2.0;
    WD_ELEVATION(1) = 95.5;
    IWD(2) = 7;
    WITHDRAWAL_BRANCH(2) = 2;
    QWD(2) = 0.4;
    WD_ELEVATION(2) = 98.5;

    // Two outlets at the end of branch 1.
    BRANCH_STRUCTURE_COUNT(1) = 2;
    QSTR(1, 1) = 4.0;
    STRUCTURE_ELEVATION(1, 1) = 93.5;
    QSTR(2, 1) = 1.0;
    STRUCTURE_ELEVATION(2, 1) = 98.5;

    // Last step's flow out of the side arm's end, layer by layer.
    for (int k = 2; k <= 11; ++k) DOWNSTREAM_HEAD_STEP_VOLUME(k, 2) = 12.0 * k;
    CELL_SOURCE_FLOW.fill(0.0);
  }

  // Sum of CELL_SOURCE_FLOW over the active cells of branch jb.
  static double branch_source(int jb) {
    double s = 0.0;
    for (int i = CUS(jb); i <= BRANCH_DOWN_SEGMENT(jb); ++i)
      for (int k = 2; k <= KBOT(i); ++k) s += CELL_SOURCE_FLOW(k, i);
    return s;
  }
  static double withdrawn(int j) {
    double s = 0.0;
    for (int k = WD_TOP_LAYER(j); k <= WD_BOTTOM_LAYER(j); ++k) s += QSW(k, j);
    return s;
  }
  // The identity of every branch after an assembly.
  static void expect_bookkeeping() {
    double head = 0.0;
    for (int k = 2; k <= 11; ++k) head += DOWNSTREAM_HEAD_STEP_VOLUME(k, 2) / DLT;
    const double b1 = QTR(1) + QTR(2) + QDTR(1) + BRANCH_PRECIPITATION_FLOW(1) - EV(1) - withdrawn(1) + head;
    const double b2 = QTR(3) + BRANCH_PRECIPITATION_FLOW(2) - EV(2) - withdrawn(2);
    EXPECT_NEAR(branch_source(1), b1, 1e-13);
    EXPECT_NEAR(branch_source(2), b2, 1e-13);
    double qout = 0.0;
    for (int k = 1; k <= NLAYERS; ++k) qout += QOUT(k, 1);
    EXPECT_NEAR(qout, QSTR(1, 1) + QSTR(2, 1), 1e-13);
    EXPECT_NEAR(BRANCH_TOTAL_OUTFLOW(1), 5.0, 1e-13);
    EXPECT_EQ(BRANCH_TOTAL_OUTFLOW(2), 0.0);
    for (int j = 1; j <= NTRIBUTARIES_IN_STEP; ++j) {
      double shares = 0.0;
      for (int k = TRIBUTARY_TOP_LAYER(j); k <= TRIBUTARY_BOTTOM_LAYER(j); ++k) shares += TRIBUTARY_LAYER_FRACTION(k, j);
      EXPECT_NEAR(shares, 1.0, 1e-15) << j;
    }
  }

  ScratchDir dir_;
  Column column_;
};

TEST_F(Assembly, CellsReceiveExactlyTheWaterOfTheSources) {
  ASSEMBLE_SOURCES_SINKS();
  EXPECT_EQ(NTRIBUTARIES_IN_STEP, 3);
  EXPECT_EQ(NWITHDRAWALS_IN_STEP, 2);
  EXPECT_EQ(BRANCH_OUTLET_COUNT(1), 2);
  EXPECT_EQ(BRANCH_OUTLET_COUNT(2), 0);
  expect_bookkeeping();
  // Inactive segment 2 passes its tributary and withdrawal to segment 3.
  for (int k = 1; k <= NLAYERS; ++k) EXPECT_EQ(CELL_SOURCE_FLOW(k, 2), 0.0);
  EXPECT_GT(TRIBUTARY_LAYER_FRACTION(7, 1), 0.0);  // 15 deg C settles at 14 deg C
  EXPECT_EQ(TRIBUTARY_TOP_LAYER(2), 5);
  EXPECT_EQ(TRIBUTARY_BOTTOM_LAYER(2), 8);
  EXPECT_GT(EV(1), 0.0);
  // The densities of both boundary segments are current.
  EXPECT_EQ(RHO(2, 2), RHO(2, 3));
  EXPECT_EQ(RHO(11, 5), RHO(11, 4));
  // Outflow temperature and concentration are the flow-weighted means.
  double h = 0.0, m = 0.0;
  for (int k = 2; k <= 11; ++k) {
    h += QOUT(k, 1) * T2(k, 4);
    m += QOUT(k, 1) * CONSTITUENT_CONCENTRATION(k, 4, 1);
  }
  EXPECT_NEAR(BRANCH_OUTFLOW_TEMPERATURE(1), h / 5.0, 1e-13);
  EXPECT_NEAR(OUTFLOW_CONCENTRATION(1, 1), m / 5.0, 1e-13);
}

TEST_F(Assembly, RepeatedAttemptAtTheCutStepEqualsAFirstAttempt) {
  auto snapshot = [] {
    std::vector<double> v;
    for (const auto* a : {&CELL_SOURCE_FLOW, &QSW, &QOUT, &TRIBUTARY_LAYER_FRACTION, &JUNCTION_MOMENTUM_ACROSS})
      v.insert(v.end(), a->begin(), a->end());
    for (int j = 1; j <= 3; ++j) {
      v.push_back(TRIBUTARY_TOP_LAYER(j));
      v.push_back(TRIBUTARY_BOTTOM_LAYER(j));
    }
    for (int j = 1; j <= 2; ++j) {
      v.push_back(WD_TOP_LAYER(j));
      v.push_back(WD_BOTTOM_LAYER(j));
    }
    v.push_back(NTRIBUTARIES_IN_STEP);
    v.push_back(NWITHDRAWALS_IN_STEP);
    v.push_back(OBSERVED_ELEVATION);
    return v;
  };
  // A first attempt at the cut step from this state.
  DLT = 60.0;
  ASSEMBLE_SOURCES_SINKS();
  const auto first = snapshot();
  const int line = units::get(OBSERVED_ELEVATION_UNIT)->line_number();
  // An attempt at a longer step, rejected and redone at the cut step after
  // the restore has cleared the source flows.
  CELL_SOURCE_FLOW.fill(0.0);
  DLT = 120.0;
  ASSEMBLE_SOURCES_SINKS();
  expect_bookkeeping();
  CELL_SOURCE_FLOW.fill(0.0);
  DLT = 60.0;
  ASSEMBLE_SOURCES_SINKS();
  const auto again = snapshot();
  ASSERT_EQ(first.size(), again.size());
  EXPECT_EQ(std::memcmp(first.data(), again.data(), first.size() * sizeof(double)), 0);
  EXPECT_EQ(units::get(OBSERVED_ELEVATION_UNIT)->line_number(), line);
}

TEST_F(Assembly, HalvingTheStepDoublesTheBookedHeadFlows) {
  ASSEMBLE_SOURCES_SINKS();
  std::vector<double> at_dlt;
  for (int k = 2; k <= 11; ++k) at_dlt.push_back(CELL_SOURCE_FLOW(k, 3));
  // The same cells without the head flow.
  DOWNSTREAM_HEAD_STEP_VOLUME.fill(0.0);
  CELL_SOURCE_FLOW.fill(0.0);
  ASSEMBLE_SOURCES_SINKS();
  std::vector<double> without;
  for (int k = 2; k <= 11; ++k) without.push_back(CELL_SOURCE_FLOW(k, 3));
  for (int k = 2; k <= 11; ++k) {
    EXPECT_NEAR(at_dlt[k - 2] - without[k - 2], 12.0 * k / 120.0, 1e-13) << k;
  }
  for (int k = 2; k <= 11; ++k) DOWNSTREAM_HEAD_STEP_VOLUME(k, 2) = 12.0 * k;
  CELL_SOURCE_FLOW.fill(0.0);
  DLT = 60.0;
  ASSEMBLE_SOURCES_SINKS();
  std::vector<double> half;
  for (int k = 2; k <= 11; ++k) half.push_back(CELL_SOURCE_FLOW(k, 3));
  CELL_SOURCE_FLOW.fill(0.0);
  DOWNSTREAM_HEAD_STEP_VOLUME.fill(0.0);
  ASSEMBLE_SOURCES_SINKS();
  for (int k = 2; k <= 11; ++k)
    EXPECT_NEAR(half[k - 2] - CELL_SOURCE_FLOW(k, 3), 2.0 * (at_dlt[k - 2] - without[k - 2]), 1e-13) << k;
}

// Branches that continue each other exchange nothing through the head.
TEST_F(Assembly, ContinuedBranchesBookNoHeadFlow) {
  // The side arm ends on branch 1's first segment, which names the side
  // arm's last segment as its upstream head.
  branch(2, 7, 8, 0.0, 0, 2);
  UPSTREAM_HEAD_SEGMENT(1) = 8;
  ASSEMBLE_SOURCES_SINKS();
  for (int k = 1; k <= NLAYERS; ++k) EXPECT_EQ(CELL_SOURCE_FLOW(k, 2), 0.0);
}

TEST_F(Assembly, OutletInflowMixesTheBranchesThatFeedOne) {
  // Branch 1's outflow feeds the upstream end of branch 2.
  BRANCH_OUTFLOW_TO_BRANCH(1) = true;
  DOWNSTREAM_RECEIVING_BRANCH(1) = 2;
  ASSEMBLE_SOURCES_SINKS();
  EXPECT_NEAR(OUTLET_INFLOW(2), 5.0, 1e-13);
  EXPECT_EQ(OUTLET_INFLOW_TEMPERATURE(2), BRANCH_OUTFLOW_TEMPERATURE(1));
  EXPECT_EQ(OUTLET_INFLOW_CONCENTRATION(1, 2), OUTFLOW_CONCENTRATION(1, 1));
  // A second feed of 3 m^3/s at 4 deg C and 2 g/m^3 mixes in proportion.
  WITHDRAWN_MASS_SUM(1) = 3.0 * 2.0;
  const double t1 = OUTLET_INFLOW_TEMPERATURE(2), c1 = OUTLET_INFLOW_CONCENTRATION(1, 2);
  ADD_TO_OUTLET_INFLOW(2, 3.0, 3.0 * 4.0, WITHDRAWN_MASS_SUM);
  EXPECT_NEAR(OUTLET_INFLOW(2), 8.0, 1e-13);
  EXPECT_NEAR(OUTLET_INFLOW_TEMPERATURE(2), (5.0 * t1 + 12.0) / 8.0, 1e-13);
  EXPECT_NEAR(OUTLET_INFLOW_CONCENTRATION(1, 2), (5.0 * c1 + 6.0) / 8.0, 1e-13);
  // Flows that cancel keep the means as they were.
  const double t = OUTLET_INFLOW_TEMPERATURE(2);
  ADD_TO_OUTLET_INFLOW(2, -8.0, -8.0 * 30.0, WITHDRAWN_MASS_SUM);
  EXPECT_EQ(OUTLET_INFLOW(2), 0.0);
  EXPECT_EQ(OUTLET_INFLOW_TEMPERATURE(2), t);
  // The next attempt starts the outlet inflow again from zero.
  ASSEMBLE_SOURCES_SINKS();
  EXPECT_NEAR(OUTLET_INFLOW(2), 5.0, 1e-13);
}

// The assembly runs in every attempt of the time loop: it allocates nothing
// once the el_obs.npt record in force has been read.
TEST_F(Assembly, AllocatesNothing) {
  ASSEMBLE_SOURCES_SINKS();
  const int64_t before = heap_allocations();
  ASSERT_GT(before, 0);  // the count sees the allocations of the set-up
  for (int n = 0; n < 100; ++n) {
    CELL_SOURCE_FLOW.fill(0.0);
    JDAY += 0.001;
    ASSEMBLE_SOURCES_SINKS();
  }
  EXPECT_EQ(heap_allocations() - before, 0);
}

}  // namespace
}  // namespace tv
