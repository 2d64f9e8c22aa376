// The decisions of the active-grid adjustment on hand-set states: one layer
// added to the flat one-segment example, the thresholds at their edges, the
// repeat tests, the deepest-bottom limit of a removal, the low-water rule,
// the snapshot records and the calls made for a changed grid.
#include "grid/active_grid.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "common/initial_state.h"
#include "common/run_scalars.h"
#include "common/units.h"
#include "grid_states.h"
#include "support/allocation_counter.h"

namespace tv {
namespace {

using namespace tv::testing;

// The flat example: widths 20, 16, 10, 0 in layers 2-5, the surface at 103.9 m.
void flat_example(bool trap) { single_branch(1, {0, 20, 16, 10, 0, 0}, 103.9, trap); }

// A deep prismatic branch of two segments, 12 layers, widths of 10 m in
// layers 2-11, the surface 0.5 m above the top of layer `kt`.
void deep_branch(int kt) {
  single_branch(2, std::vector<double>{0, 10, 10, 10, 10, 10, 10, 10, 10, 10, 10, 0}, 112.5 - kt, false);
}

TEST(ActiveGrid, FlatExampleGainsOneLayerThatHoldsTheSameWater) {
  for (bool trap : {false, true}) {
    SCOPED_TRACE(trap ? "trapezoidal" : "rectangular");
    ModelArrays arrays(single_branch_tuple(1, 6));
    flat_example(trap);
    ASSERT_EQ(KT, 3);
    expect_relative(Z(2), -0.9, 1e-12, "Z before");
    expect_relative(CELL_AREA_NEW(3, 2), trap ? 33.25 : 34.0, 1e-12, "surface cell before");
    const int cells = NACTIVE_CELLS;
    ADJUST_ACTIVE_GRID();
    EXPECT_EQ(WATERBODY_SURFACE_LAYER(1), 2);
    EXPECT_TRUE(LAYER_CHANGED(1));
    EXPECT_EQ(NACTIVE_CELLS, cells + 1);
    EXPECT_EQ(MAX_ACTIVE_CELLS, cells + 1);
    for (int i = 1; i <= 3; ++i) {
      expect_relative(Z(i), 0.1, 1e-12, "Z after");
      expect_relative(H1(2, i), 0.9, 1e-12, "H1(2)");
      expect_relative(LAYER_TOP_ELEVATION(2, i) - Z(i), 103.9, 1e-12, "surface");
    }
    expect_relative(CELL_AREA_NEW(2, 2), trap ? 17.5 : 18.0, 1e-12, "layer 2");
    expect_relative(CELL_AREA_NEW(3, 2), trap ? 15.75 : 16.0, 1e-12, "layer 3");
    if (!trap) expect_relative(SURFACE_LAYER_MEAN_WIDTH(2), 20.0, 1e-12, "mean surface width");
  }
}

// One row of the decision table: the surface layer before, the water level
// of both segments (Z of the first, the second a little higher), and what the
// call must make of them.
struct Decision {
  const char* what;
  int kt_before;
  double z;
  int kt_after;
  bool changed;
  double z_after;
};

TEST(ActiveGrid, DecisionsAtTheirEdges) {
  const Decision table[] = {
      {"1.83 m above: two layers, the second by the repeat test", 5, -1.83, 3, true, 0.17},
      {"0.83 m above: none", 5, -0.83, 5, false, -0.83},
      {"exactly at -0.85 h: none", 5, -0.85, 5, false, -0.85},
      {"between -0.85 h and -0.8 h after the first: a second", 5, -1.82, 3, true, 0.18},
      {"exactly at 0.6 h: none", 5, 0.6, 5, false, 0.6},
      {"KT = 2 however high: none", 2, -5.0, 2, false, -5.0},
      {"KT = 3 far above: exactly one", 3, -3.0, 2, true, -2.0},
      {"0.61 h below: one removed", 5, 0.61, 6, true, -0.39},
      {"2.7 m below: three removed", 5, 2.7, 8, true, -0.3},
  };
  for (const Decision& d : table) {
    SCOPED_TRACE(d.what);
    ModelArrays arrays(single_branch_tuple(2, 12));
    deep_branch(d.kt_before);
    ASSERT_EQ(WATERBODY_SURFACE_LAYER(1), d.kt_before);
    // Hand-set levels (the decisions read Z alone); the second segment
    // stands 1 cm higher, so that the first is where the water is lowest.
    Z(2) = d.z;
    Z(3) = d.z - 0.01;
    ADJUST_ACTIVE_GRID();
    EXPECT_EQ(WATERBODY_SURFACE_LAYER(1), d.kt_after);
    EXPECT_EQ(LAYER_CHANGED(1), d.changed);
    EXPECT_EQ(IZMIN(1), 2);
    EXPECT_NEAR(Z(2), d.z_after, 1e-12);
    EXPECT_NEAR(ZMIN(1), d.z_after, 1e-12);
  }
}

TEST(ActiveGrid, RemovalStopsAtTheDeepestBottomOfTheFirstScan) {
  ModelArrays arrays(single_branch_tuple(2, 12));
  deep_branch(5);
  // The bottom layer of both segments at 7: a fall of 2.7 m would take three
  // layers, the bottom allows two.
  KBOT(2) = KBOT(3) = 7;
  Z(2) = Z(3) = 2.7;
  ADJUST_ACTIVE_GRID();
  EXPECT_EQ(WATERBODY_SURFACE_LAYER(1), 7);
  EXPECT_NEAR(Z(2), 0.7, 1e-12);
  EXPECT_NEAR(ZMIN(1), 0.7, 1e-12);
}

TEST(ActiveGrid, ActiveCellsFollowEveryLayer) {
  ModelArrays arrays(single_branch_tuple(2, 12));
  deep_branch(5);
  const int cells = NACTIVE_CELLS;
  Z(2) = Z(3) = -1.83;
  ADJUST_ACTIVE_GRID();
  EXPECT_EQ(NACTIVE_CELLS, cells + 4);
  EXPECT_EQ(MAX_ACTIVE_CELLS, cells + 4);
  Z(2) = Z(3) = 2.7;
  ADJUST_ACTIVE_GRID();
  EXPECT_EQ(WATERBODY_SURFACE_LAYER(1), 6);
  EXPECT_EQ(NACTIVE_CELLS, cells - 2);
  EXPECT_EQ(MIN_ACTIVE_CELLS, cells - 2);
}

// The snapshot file of waterbody 1 open on a unit of its own.
void open_snapshot(bool on) {
  SNAPSHOT_OUTPUT_ON(1) = on;
  SNAPSHOT_UNIT(1) = 40;
  ASSERT_NE(units::open(40, "snp.opt", FileMode::write), nullptr);
}

std::string snapshot_text() {
  units::get(40)->flush();
  return read_file("snp.opt");
}

TEST(ActiveGrid, RecordsOfEveryLayerChangeRepeatTheFirstScansSegment) {
  ScratchDir dir;
  ModelArrays arrays(single_branch_tuple(2, 12));
  deep_branch(5);
  open_snapshot(true);
  JDAY = 1.0;
  NIT = 0;
  Z(2) = -1.83;
  Z(3) = -1.84;
  ADJUST_ACTIVE_GRID();
  JDAY = 2.5;
  NIT = 1234;
  // Now the second segment is lowest; both removals name it.
  Z(2) = 1.6;
  Z(3) = 1.7;
  ADJUST_ACTIVE_GRID();
  EXPECT_EQ(WATERBODY_SURFACE_LAYER(1), 5);
  EXPECT_EQ(snapshot_text(),
            "\n *************    Add layer 4 at Julian day = 1.000   NIT = 0  IZMIN =2*************\n"
            "\n *************    Add layer 3 at Julian day = 1.000   NIT = 0  IZMIN =2*************\n"
            "\n ************* Subtract layer 3 at Julian day = 2.500 NIT = 1234  IZMIN =3 *************\n"
            "\n ************* Subtract layer 4 at Julian day = 2.500 NIT = 1234  IZMIN =3 *************\n");
}

TEST(ActiveGrid, FlatExampleRecordOfARunStartingAtDayOne) {
  ScratchDir dir;
  ModelArrays arrays(single_branch_tuple(1, 6));
  flat_example(false);
  open_snapshot(true);
  JDAY = 1.0;
  NIT = 0;
  ADJUST_ACTIVE_GRID();
  EXPECT_EQ(snapshot_text(),
            "\n *************    Add layer 2 at Julian day = 1.000   NIT = 0  IZMIN =2*************\n");
}

TEST(ActiveGrid, NoRecordWithoutTheSnapshotFile) {
  ScratchDir dir;
  ModelArrays arrays(single_branch_tuple(1, 6));
  flat_example(false);
  open_snapshot(false);
  ADJUST_ACTIVE_GRID();
  EXPECT_EQ(WATERBODY_SURFACE_LAYER(1), 2);
  EXPECT_EQ(snapshot_text(), "");
}

// A sloped branch whose lowest segment has one layer in the next-to-last
// layer of the grid, the bottom of the other segment at the last layer: a
// removal is due, the rule keeps the surface layer.
TEST(ActiveGrid, LowWaterKeepsTheSurfaceLayerAndMarksTheWarningFile) {
  struct Row {
    double z;
    const char* line;
  };
  const Row rows[] = {{0.995, "Low water in segment 2 water surface deviation = 0.995 at day 3.250\n"}, {0.95, ""}};
  for (const Row& r : rows) {
    SCOPED_TRACE(r.z);
    ScratchDir dir;
    ModelArrays arrays(single_branch_tuple(2, 6));
    single_branch(2, {0, 10, 10, 10, 10, 0}, 103.5, false);
    BRANCH_SLOPE(1) = 0.001;
    WATERBODY_SURFACE_LAYER(1) = 5;
    KBOT(2) = 5;
    KBOT(3) = 6;
    ONE_LAYER_SEGMENT(2) = true;
    Z(2) = r.z;
    Z(3) = r.z - 0.5;
    JDAY = 3.25;
    WARNING_WRITTEN = false;
    ADJUST_ACTIVE_GRID();
    EXPECT_EQ(WATERBODY_SURFACE_LAYER(1), 5);
    EXPECT_FALSE(LAYER_CHANGED(1));
    EXPECT_TRUE(WARNING_WRITTEN);
    units::close(WRN_UNIT);
    EXPECT_EQ(exists("tv.wrn") ? read_file("tv.wrn") : std::string(), r.line);
  }
}

// The call runs after every accepted step: no heap allocation, whether or
// not layers change (only a record or warning line builds its text).
TEST(ActiveGrid, ChangesWithoutRecordsMakeNoHeapAllocation) {
  ModelArrays arrays(single_branch_tuple(2, 12));
  deep_branch(5);
  ADJUST_ACTIVE_GRID();  // the first call sets up the table of calls
  const double levels[] = {-0.5, -1.83, 2.7, 0.3};
  for (double z : levels) {
    Z(2) = Z(3) = z;
    const int64_t before = heap_allocations();
    ADJUST_ACTIVE_GRID();
    EXPECT_EQ(heap_allocations() - before, 0) << z;
  }
  EXPECT_EQ(WATERBODY_SURFACE_LAYER(1), 6);
}

int kinetics_calls = 0, rates_calls = 0, transport_calls = 0;
std::vector<int> transport_waterbodies;

TEST(ActiveGrid, RatesOnlyWithConstituentsAndWeightsOncePerLayer) {
  struct Row {
    bool constituents;
    double z;
    int kinetics;  // expected calls of each kinetic operation
    int transport;
  };
  // Two layers added: per layer the new surface's pair and the second pair;
  // three layers removed: one pair per layer.
  const Row rows[] = {{false, -1.83, 0, 2}, {true, -1.83, 4, 2}, {false, 2.7, 0, 3}, {true, 2.7, 3, 3}};
  for (const Row& r : rows) {
    SCOPED_TRACE(r.z);
    ModelArrays arrays(single_branch_tuple(2, 12));
    deep_branch(5);
    CONSTITUENTS_ON = r.constituents;
    kinetics_calls = rates_calls = transport_calls = 0;
    transport_waterbodies.clear();
    grid_change_calls().kinetics = [] { ++kinetics_calls; };
    grid_change_calls().kinetic_rates = [] { ++rates_calls; };
    grid_change_calls().transport = [] {
      ++transport_calls;
      transport_waterbodies.push_back(JW);
    };
    Z(2) = Z(3) = r.z;
    ADJUST_ACTIVE_GRID();
    grid_change_calls() = default_grid_change_calls();
    EXPECT_EQ(kinetics_calls, r.kinetics);
    EXPECT_EQ(rates_calls, r.kinetics);
    EXPECT_EQ(transport_calls, r.transport);
    for (int jw : transport_waterbodies) EXPECT_EQ(jw, 1);
  }
}

// Two waterbodies: each decides on its own levels, the weights are
// recomputed for the waterbody that changed, and KT is left at the last
// waterbody's surface layer.
TEST(ActiveGrid, EachWaterbodyFollowsItsOwnLevel) {
  DimensionTuple d = single_branch_tuple(6, 12);
  d.waterbodies = 2;
  d.branches = 2;
  ModelArrays arrays(d);
  waterbody(1, 1, 1, 100.0, 1);
  waterbody(2, 2, 2, 100.0, 2);
  branch(1, 2, 3);
  branch(2, 6, 7);
  layer_heights(1, std::vector<double>(12, 1.0));
  layer_heights(2, std::vector<double>(12, 1.0));
  for (int i = 1; i <= 8; ++i) segment(i, 1000.0, 106.5, {0, 10, 10, 10, 10, 10, 10, 10, 10, 10, 10, 0});
  finish_bathymetry();
  INITIAL_GEOMETRY();
  ASSERT_EQ(WATERBODY_SURFACE_LAYER(1), 6);
  ASSERT_EQ(WATERBODY_SURFACE_LAYER(2), 6);
  transport_calls = 0;
  transport_waterbodies.clear();
  grid_change_calls().transport = [] {
    ++transport_calls;
    transport_waterbodies.push_back(JW);
  };
  Z(6) = Z(7) = -1.83;
  ADJUST_ACTIVE_GRID();
  grid_change_calls() = default_grid_change_calls();
  EXPECT_EQ(WATERBODY_SURFACE_LAYER(1), 6);
  EXPECT_EQ(WATERBODY_SURFACE_LAYER(2), 4);
  EXPECT_FALSE(LAYER_CHANGED(1));
  EXPECT_TRUE(LAYER_CHANGED(2));
  EXPECT_EQ(KT, 4);
  EXPECT_EQ(transport_waterbodies, (std::vector<int>{2, 2}));
  EXPECT_NEAR(Z(2), -0.5, 1e-12);
  EXPECT_NEAR(Z(6), 0.17, 1e-12);
  EXPECT_NEAR(ZMIN(1), -0.5, 1e-12);
  EXPECT_EQ(IZMIN(2), 6);
}

}  // namespace
}  // namespace tv
