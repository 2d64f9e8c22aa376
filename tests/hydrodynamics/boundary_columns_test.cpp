// The boundary columns of each kind of branch end, on two branches set by
// hand (segments 2-4 and 7-9, boundary segments 1, 5, 6 and 10; layers 2-4
// below a surface layer 2): the mixed inflow of a file and routed outlets,
// the continued and joined columns of the same waterbody, the external heads
// and the outflow boundary, and the loop range each end gives.
#include <gtest/gtest.h>

#include "common/named_views.h"
#include "common/run_scalars.h"
#include "hydrodynamics/boundary_columns.h"
#include "numerics/water_density.h"
#include "setup/grid_fixture.h"

namespace tv {
namespace {

using namespace tv::testing;

class BoundaryColumns : public ::testing::Test {
 protected:
  BoundaryColumns() : arrays_(tuple()) {
    waterbody(1, 1, 2, 100.0, 1);
    branch(1, 2, 4);
    branch(2, 7, 9);
    CUS(1) = 2;
    CUS(2) = 7;
    KBOT.fill(4);
    JW = 1;
    KT = 2;
    FRESH(1) = true;
    ds = DISSOLVED_SOLIDS_INDEX;
    NACTIVE_CONSTITUENTS = 1;
    ACTIVE_CONSTITUENT_LIST(1) = ds;
    // A distinct value in every cell and level.
    for (int i = 1; i <= 10; ++i)
      for (int k = 1; k <= 5; ++k) {
        T1(k, i) = 10.0 + k + 0.01 * i;
        T2(k, i) = 20.0 + k + 0.01 * i;
        CONSTITUENT_CONCENTRATION_OLD(k, i, ds) = 100.0 * k + i;
        CONSTITUENT_CONCENTRATION_NEW(k, i, ds) = -1.0;
        CONSTITUENT_CONCENTRATION(k, i, ds) = 200.0 * k + i;
      }
  }
  ~BoundaryColumns() override { NACTIVE_CONSTITUENTS = 0; }
  static DimensionTuple tuple() {
    DimensionTuple d;
    d.waterbodies = 1;
    d.branches = 2;
    d.segments = 10;
    d.layers = 5;
    d.datesmax = 1;
    return d;
  }
  static void run(int b) {
    BRANCH_INDEX = b;
    BOUNDARY_COLUMNS();
  }
  int ds = 0;
  ModelArrays arrays_;
};

TEST_F(BoundaryColumns, InflowMixesTheFileWithRoutedOutlets) {
  const struct {
    bool routed_only;
    double q_file, t_file, c_file, q_outlet, t_outlet, c_outlet;
    double qin, tin, cin, column_t, column_c;
    const char* what;
  } table[] = {
      {false, 2.0, 10.0, 5.0, 1.0, 16.0, 8.0, 3.0, 12.0, 6.0, 12.0, 6.0, "flow-weighted mixture"},
      {false, 2.0, 10.0, 5.0, 1.0, 16.0, -20.0, 3.0, 12.0, 0.0, 12.0, 0.0, "a negative mixture is clipped"},
      {false, 0.0, 8.0, 5.0, 0.0, 16.0, 8.0, 0.0, 8.0, 7.0, 8.0, 5.0, "no flow: the file's values, CIN kept"},
      {true, 2.0, 10.0, 5.0, 0.0, 4.0, 3.0, 0.0, 4.0, 3.0, 4.0, 3.0, "routed outlets alone, none flowing"},
  };
  for (const auto& c : table) {
    BRANCH_UPSTREAM_LINKED(2) = BRANCH_INFLOW_FROM_BRANCH(2) = c.routed_only;
    QIN_FROM_FILE(2) = c.q_file;
    TIN_FROM_FILE(2) = c.t_file;
    CIN_FROM_FILE(ds, 2) = c.c_file;
    OUTLET_INFLOW(2) = c.q_outlet;
    OUTLET_INFLOW_TEMPERATURE(2) = c.t_outlet;
    OUTLET_INFLOW_CONCENTRATION(ds, 2) = c.c_outlet;
    QIN(2) = -9.0;
    CIN(ds, 2) = 7.0;
    run(2);
    EXPECT_EQ(QIN(2), c.qin) << c.what;
    EXPECT_EQ(TIN(2), c.tin) << c.what;
    EXPECT_EQ(CIN(ds, 2), c.cin) << c.what;
    for (int k = 2; k <= 4; ++k) {
      EXPECT_EQ(T1(k, 6), c.column_t) << c.what;
      EXPECT_EQ(T2(k, 6), c.column_t) << c.what;
      EXPECT_EQ(CONSTITUENT_CONCENTRATION_OLD(k, 6, ds), c.column_c) << c.what;
    }
    EXPECT_EQ(LOOP_FIRST_SEGMENT, 7);
    EXPECT_EQ(LOOP_LAST_SEGMENT, 9);
  }
}

// Branch 2 continues branch 1 (new-level temperature into both levels, all
// three concentration arrays) and ends at an internal head in branch 1 that
// has moved to segment 2 (start-of-step temperature, density anew); branch 1
// empties through its structures (start-of-step values, old level only).
TEST_F(BoundaryColumns, ColumnsOfTheSameWaterbody) {
  BRANCH_UPSTREAM_LINKED(2) = true;
  UPSTREAM_HEAD_SEGMENT(2) = 4;
  UPSTREAM_HEAD_BRANCH(2) = 1;
  DOWNSTREAM_HEAD_BOUNDARY(2) = BRANCH_DOWNSTREAM_INTERNAL_HEAD(2) = true;
  BRANCH_DOWNSTREAM_FLOW_BOUNDARY(2) = false;
  DOWNSTREAM_HEAD_SEGMENT(2) = 3;
  CURRENT_DOWNSTREAM_HEAD_SEGMENT(2) = 2;
  DOWNSTREAM_HEAD_BRANCH(2) = 1;
  run(1);
  run(2);
  EXPECT_EQ(TIN(2), T1(2, 4));
  EXPECT_EQ(CIN(ds, 2), CONSTITUENT_CONCENTRATION_OLD(2, 4, ds));
  for (int k = 2; k <= 4; ++k) {
    // continued
    EXPECT_EQ(T1(k, 6), T1(k, 4));
    EXPECT_EQ(T2(k, 6), T1(k, 4));
    EXPECT_EQ(CONSTITUENT_CONCENTRATION_OLD(k, 6, ds), CONSTITUENT_CONCENTRATION_OLD(k, 4, ds));
    EXPECT_EQ(CONSTITUENT_CONCENTRATION_NEW(k, 6, ds), CONSTITUENT_CONCENTRATION_OLD(k, 4, ds));
    EXPECT_EQ(CONSTITUENT_CONCENTRATION(k, 6, ds), CONSTITUENT_CONCENTRATION_OLD(k, 4, ds));
    // joined at the current head segment
    EXPECT_EQ(T1(k, 10), T2(k, 2));
    EXPECT_EQ(T2(k, 10), T2(k, 2));
    EXPECT_EQ(CONSTITUENT_CONCENTRATION(k, 10, ds), CONSTITUENT_CONCENTRATION_OLD(k, 2, ds));
    EXPECT_EQ(RHO(k, 10), WATER_DENSITY(T2(k, 2), CONSTITUENT_CONCENTRATION_OLD(k, 2, ds), 0.0));
    // outflow boundary of branch 1
    EXPECT_EQ(T1(k, 5), T2(k, 4));
    EXPECT_EQ(T2(k, 5), T2(k, 4));
    EXPECT_EQ(CONSTITUENT_CONCENTRATION_OLD(k, 5, ds), CONSTITUENT_CONCENTRATION_OLD(k, 4, ds));
    EXPECT_EQ(CONSTITUENT_CONCENTRATION_NEW(k, 5, ds), -1.0);
  }
  EXPECT_EQ(LOOP_FIRST_SEGMENT, 7);
  EXPECT_EQ(LOOP_LAST_SEGMENT, 10);
}

// Heads from files at both ends: the loops take in both boundary segments,
// and each density uses the solids its cell held before the profiles came in.
TEST_F(BoundaryColumns, ExternalHeadsAtBothEnds) {
  branch(1, 2, 4, 0.0, -1, -1);
  for (int k = 2; k <= 4; ++k) {
    UPSTREAM_HEAD_TEMPERATURE(k, 1) = 5.0 + k;
    DOWNSTREAM_HEAD_TEMPERATURE(k, 1) = 15.0 + k;
    UPSTREAM_HEAD_CONCENTRATION(k, ds, 1) = 0.0;
    DOWNSTREAM_HEAD_CONCENTRATION(k, ds, 1) = 50.0;
  }
  const double old_up = DISSOLVED_SOLIDS_CONCENTRATION(3, 1);
  const double old_down = DISSOLVED_SOLIDS_CONCENTRATION(3, 5);
  run(1);
  EXPECT_EQ(LOOP_FIRST_SEGMENT, 1);
  EXPECT_EQ(LOOP_LAST_SEGMENT, 5);
  EXPECT_EQ(RHO(3, 1), WATER_DENSITY(8.0, old_up, 0.0));
  EXPECT_EQ(RHO(3, 5), WATER_DENSITY(18.0, old_down, 0.0));
  EXPECT_NE(RHO(3, 1), WATER_DENSITY(8.0, 0.0, 0.0));
  for (int k = 2; k <= 4; ++k) {
    EXPECT_EQ(T1(k, 1), 5.0 + k);
    EXPECT_EQ(T2(k, 5), 15.0 + k);
    EXPECT_EQ(CONSTITUENT_CONCENTRATION_NEW(k, 1, ds), 0.0);
    EXPECT_EQ(CONSTITUENT_CONCENTRATION(k, 5, ds), 50.0);
  }
}

}  // namespace
}  // namespace tv
