// The upstream segments of a branch on hand-set grids: the searches and
// records of the worked examples, a reservoir arm drained layer by layer and
// refilled with its heat and tracer balances closing through every call, the
// boundary faces cleared, the fatal stop, the new boundary column and the
// downstream-head links.
#include "grid/upstream_segments.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "common/initial_state.h"
#include "common/run_scalars.h"
#include "common/units.h"
#include "grid/active_grid.h"
#include "grid_states.h"

namespace tv {
namespace {

using namespace tv::testing;

constexpr double ARM_WIDTH = 100.0;

// A zero-slope arm of segments 2 .. n + 1 (boundary segments 1 and n + 2
// take the bottom of their neighbour), layers of 1 m over a floor at 0 m,
// ARM_WIDTH wide from layer 2 down to each segment's bottom layer, the surface
// at `surface` m.
DimensionTuple arm_tuple(int segments, int layers, int branches = 1) {
  DimensionTuple d;
  d.waterbodies = 1;
  d.branches = branches;
  d.segments = segments + 2;
  d.layers = layers;
  d.datesmax = 1;
  return d;
}

void arm(const std::vector<int>& bottoms, int min_layers, double surface, double slope = 0.0) {
  const int n = static_cast<int>(bottoms.size());
  waterbody(1, 1, 1, 0.0, 1);
  branch(1, 2, n + 1, slope, 0, 0, min_layers);
  layer_heights(1, std::vector<double>(static_cast<std::size_t>(NLAYERS), 1.0));
  for (int i = 1; i <= n + 2; ++i) {
    const int b = bottoms[static_cast<std::size_t>(std::clamp(i - 2, 0, n - 1))];
    std::vector<double> w(static_cast<std::size_t>(NLAYERS), 0.0);
    for (int k = 2; k <= b; ++k) w[static_cast<std::size_t>(k - 1)] = ARM_WIDTH;
    segment(i, 1000.0, surface, w);
  }
  finish_bathymetry();
  INITIAL_GEOMETRY();
  JW = 1;
  BRANCH_INDEX = 1;
  KT = WATERBODY_SURFACE_LAYER(1);
}

// The water surface of every column put z m below the top of the surface
// layer (above it when z < 0), the surface cells, faces and volumes as the
// hydrodynamics leave them on this prismatic grid.
void set_level(double z) {
  KT = WATERBODY_SURFACE_LAYER(1);
  const int last = BRANCH_DOWN_SEGMENT(1) + 1;
  for (int i = 1; i <= last; ++i) {
    Z(i) = z;
    KTI(i) = z < 0.0 ? KT - 1 : KT;
    ELWS(i) = LAYER_TOP_ELEVATION(KT, i) - z;
    H1(KT, i) = LAYER_HEIGHT(KT, 1) - z;
    CELL_WIDTH(KT, i) = BATHYMETRY_WIDTH(KT, i);
    CELL_AREA_NEW(KT, i) = BATHYMETRY_WIDTH(KT, i) * H1(KT, i);
    for (int k = KT; k <= NLAYERS; ++k) CELL_VOLUME(k, i) = CELL_AREA_NEW(k, i) * SEGMENT_LENGTH(i);
    SURFACE_LAYER_MEAN_WIDTH(i) = CELL_AREA_NEW(KT, i) / H1(KT, i);
  }
  for (int i = 1; i < last; ++i) {
    BHR(KT, i) = 0.5 * (CELL_AREA_NEW(KT, i) + CELL_AREA_NEW(KT, i + 1));
    FACE_LAYER_THICKNESS(KT, i) = 0.5 * (H1(KT, i) + H1(KT, i + 1));
  }
}

// ETBR - ESBR of branch 1 (the exchange budgets stay 0 here) and CMBRT -
// CMBRS of its tracer 1.
double heat_balance() {
  double content = 0.0;
  const int kt = WATERBODY_SURFACE_LAYER(1);
  for (int i = CUS(1); i <= BRANCH_DOWN_SEGMENT(1); ++i)
    for (int k = kt; k <= KBOT(i); ++k) content += T1(k, i) * SEGMENT_LENGTH(i) * CELL_AREA_NEW(k, i);
  return BRANCH_ENERGY_INITIAL(1) - content;
}
double heat_content() { return BRANCH_ENERGY_INITIAL(1) - heat_balance(); }
double mass_balance() {
  double content = 0.0;
  const int kt = WATERBODY_SURFACE_LAYER(1);
  for (int i = CUS(1); i <= BRANCH_DOWN_SEGMENT(1); ++i)
    for (int k = kt; k <= KBOT(i); ++k)
      content += CONSTITUENT_CONCENTRATION_NEW(k, i, 1) * CELL_AREA_NEW(k, i) * SEGMENT_LENGTH(i);
  return CMBRT(1, 1) - content;
}

// Nonzero values in every face that the changes must leave closed.
void plant_face_values() {
  HORIZONTAL_FACE_FLUX.fill(1.0);
  VERTICAL_FACE_FLUX.fill(1.0);
  LAYER_PRESSURE.fill(1.0);
  for (int i = 1; i <= NSEGMENTS; ++i)
    for (int k = 1; k < WATERBODY_SURFACE_LAYER(1); ++k) VERTICAL_EDDY_VISCOSITY(k, i) = 1.0;
}

void expect_boundary_faces_closed() {
  const int kt = WATERBODY_SURFACE_LAYER(1), cus = CUS(1), last = BRANCH_DOWN_SEGMENT(1);
  for (int k = 1; k <= NLAYERS; ++k) {
    EXPECT_EQ(HORIZONTAL_FACE_FLUX(k, cus - 1), 0.0) << "upstream face, layer " << k;
    EXPECT_EQ(HORIZONTAL_FACE_FLUX(k, last), 0.0) << "downstream face, layer " << k;
  }
  for (int i = cus - 1; i <= last + 1; ++i) {
    EXPECT_EQ(VERTICAL_FACE_FLUX(kt - 1, i), 0.0) << i;
    EXPECT_EQ(LAYER_PRESSURE(kt - 1, i), 0.0) << i;
    EXPECT_EQ(VERTICAL_EDDY_VISCOSITY(kt - 1, i), 0.0) << i;
  }
  for (int i = cus; i <= last; ++i) EXPECT_EQ(VERTICAL_FACE_FLUX(KBOT(i), i), 0.0) << "bed of " << i;
}

// The arm of the drain-and-refill cycle: segments 2-10 with bottom layers
// 4, 5, 6, 6, 7, 8, 9, 9, 9 in 11 layers, the surface 0.5 m above the top of
// layer 3; segment i at 10 + i deg C with a tracer of i g/m^3.
const std::vector<int> ARM_BOTTOMS = {4, 5, 6, 6, 7, 8, 9, 9, 9};

void reservoir_arm(int min_layers) {
  arm(ARM_BOTTOMS, min_layers, 8.5);
  NACTIVE_CONSTITUENTS = 1;
  ACTIVE_CONSTITUENT_LIST(1) = 1;
  for (int i = 1; i <= NSEGMENTS; ++i)
    for (int k = 1; k <= NLAYERS; ++k) {
      T1(k, i) = 10.0 + i;
      CONSTITUENT_CONCENTRATION_NEW(k, i, 1) = i;
    }
}

TEST(UpstreamSegments, ArmDrainedAndRefilledKeepsItsBalancesAndFaces) {
  struct Row {
    int min_layers;
    std::vector<int> cus_down;  // CUS after the removals to KT = 4 .. 9 (0: fatal stop)
  };
  const Row rows[] = {{1, {2, 3, 4, 6, 7, 8}}, {2, {3, 4, 6, 7, 8, 0}}};
  for (const Row& r : rows) {
    SCOPED_TRACE(r.min_layers);
    ScratchDir dir;
    ModelArrays arrays(arm_tuple(9, 11));
    ERROR_STOP = false;
    reservoir_arm(r.min_layers);
    ASSERT_EQ(KT, 3);
    ASSERT_EQ(CUS(1), 2);
    int kt = 3;
    auto check_call = [&](double z, int kt_after, int cus_after) {
      set_level(z);
      plant_face_values();
      const double heat = heat_balance(), mass = mass_balance(), scale = heat_content();
      const int old_cus = CUS(1);
      std::vector<double> upstream_t, upstream_c;
      for (int k = 1; k <= NLAYERS; ++k) {
        upstream_t.push_back(T1(k, old_cus));
        upstream_c.push_back(CONSTITUENT_CONCENTRATION_NEW(k, old_cus, 1));
      }
      ADJUST_ACTIVE_GRID();
      EXPECT_EQ(WATERBODY_SURFACE_LAYER(1), kt_after);
      EXPECT_EQ(CUS(1), cus_after);
      EXPECT_NEAR(heat_balance(), heat, 1e-12 * scale);
      EXPECT_NEAR(mass_balance(), mass, 1e-12 * scale);
      expect_boundary_faces_closed();
      // Added segments take the state of the old first segment (its new
      // surface cell that of its former surface cell).
      for (int i = cus_after; i < old_cus; ++i)
        for (int k = kt_after; k <= KBOT(i); ++k) {
          const auto from = static_cast<std::size_t>(k == kt_after ? k : k - 1);
          EXPECT_EQ(T1(k, i), upstream_t[from]) << i << "," << k;
          EXPECT_EQ(CONSTITUENT_CONCENTRATION_NEW(k, i, 1), upstream_c[from]);
        }
    };
    for (int cus : r.cus_down) {
      SCOPED_TRACE(kt + 1);
      if (cus == 0) {
        set_level(0.65);
        ADJUST_ACTIVE_GRID();
        EXPECT_TRUE(ERROR_STOP);
        EXPECT_EQ(WATERBODY_SURFACE_LAYER(1), 9);
        EXPECT_EQ(CUS(1), 8) << "the failed removal leaves the segments";
        break;
      }
      check_call(0.65, ++kt, cus);
    }
    if (ERROR_STOP) {
      ERROR_STOP = false;
      continue;
    }
    // The refill brings the segments back in the reverse order.
    const int cus_up[] = {7, 6, 4, 3, 2};
    for (int cus : cus_up) {
      SCOPED_TRACE(kt - 1);
      check_call(-0.9, --kt, cus);
    }
  }
}

TEST(UpstreamSegments, SeveralLayersInOneCallRepeatTheSearchAndBalanceEveryCut) {
  ScratchDir dir;
  ModelArrays arrays(arm_tuple(9, 11));
  reservoir_arm(1);
  set_level(0.65);
  // 2.65 m below the top of layer 3 (two removals at 0.6 m, a third due).
  for (int i = 1; i <= NSEGMENTS; ++i) Z(i) = 2.65;
  const double heat = heat_balance(), mass = mass_balance();
  ADJUST_ACTIVE_GRID();
  EXPECT_EQ(WATERBODY_SURFACE_LAYER(1), 6);
  EXPECT_EQ(CUS(1), 4);
  EXPECT_NEAR(heat_balance(), heat, 1e-12 * heat_content());
  EXPECT_NEAR(mass_balance(), mass, 1e-12 * heat_content());
}

TEST(UpstreamSegments, RemovedCellLeavesItsExactHeatAndItsSourcesStayBooked) {
  ScratchDir dir;
  DimensionTuple d = arm_tuple(3, 8);
  d.macrophyte = 1;
  ModelArrays arrays(d);
  arm({3, 6, 6}, 2, 5.5);
  MACROPHYTE_GROUP_ON(1, 1) = true;
  MACROPHYTE_LIGHT_SATURATION(1) = 30.0;  // the macrophyte pass of the rates divides by it
  KTI(2) = 3;
  MACROPHYTE_COLUMN_MASS(3, 3, 2, 1) = 7.0;
  MACROPHYTE_COLUMN_CONCENTRATION(3, 3, 2, 1) = 0.5;
  MACROPHYTE_COLUMN_TOTAL_CONCENTRATION(3, 3, 2) = 0.5;
  MAC(3, 2, 1) = 0.25;
  MACMBRT(1, 1) = 10.0;
  NACTIVE_CONSTITUENTS = 1;
  ACTIVE_CONSTITUENT_LIST(1) = 1;
  // KT 3 with segment 2 of one layer left: it leaves the branch.
  KT = WATERBODY_SURFACE_LAYER(1) = 3;
  CURRENT_UPSTREAM_SEGMENT = CUS(1) = 2;
  CELL_VOLUME(3, 2) = 500.0;
  T1(3, 2) = 12.0;
  CONSTITUENT_CONCENTRATION_NEW(3, 2, 1) = 2.0;
  BOUNDARY_SOURCE_SINK(3, 2, 1) = 0.5;
  KINETIC_SOURCE_SINK(3, 2, 1) = 1e-3;
  DLT = 10.0;
  BRANCH_ENERGY_INITIAL(1) = 0.0;
  CMBRT(1, 1) = 0.0;
  REMOVE_UPSTREAM_SEGMENTS();
  EXPECT_EQ(CUS(1), 3);
  EXPECT_EQ(BRANCH_ENERGY_INITIAL(1), -6000.0);
  // The mass out, its sources of one step in: -1000 + (0.5 + 0.5) * 10.
  EXPECT_DOUBLE_EQ(CMBRT(1, 1), -990.0);
  EXPECT_EQ(T1(3, 2), 0.0);
  // The plants leave with the cell: out of the balance, out of the cell.
  EXPECT_EQ(MACMBRT(1, 1), 3.0);
  EXPECT_EQ(MAC(3, 2, 1), 0.0);
  EXPECT_EQ(MACROPHYTE_COLUMN_CONCENTRATION(3, 3, 2, 1), 0.0);
  EXPECT_EQ(MACROPHYTE_COLUMN_TOTAL_CONCENTRATION(3, 3, 2), 0.0);
}

// The searches of the worked examples on a branch of segments 2-12 in 10
// layers (first layer 2 below the grid top).
TEST(UpstreamSegments, SearchesAndRecordsOfTheWorkedExamples) {
  ScratchDir dir;
  ModelArrays arrays(arm_tuple(11, 10));
  arm({4, 4, 4, 8, 8, 8, 8, 8, 8, 8, 8}, 3, 7.5);
  SNAPSHOT_OUTPUT_ON(1) = true;
  SNAPSHOT_UNIT(1) = 40;
  ASSERT_NE(units::open(40, "snp.opt", FileMode::write), nullptr);

  // Addition: KT 3, bottoms 4 in segments 2-4, CUS 7.
  KT = WATERBODY_SURFACE_LAYER(1) = 3;
  CURRENT_UPSTREAM_SEGMENT = CUS(1) = 7;
  Z(7) = 0.25;
  KTI(7) = 3;
  T1(3, 7) = 7.0;
  const int n = NEW_UPSTREAM_SEGMENT_AFTER_ADD();
  EXPECT_EQ(n, 5);
  ADD_UPSTREAM_SEGMENTS(n);
  EXPECT_EQ(CUS(1), 5);
  EXPECT_EQ(CURRENT_UPSTREAM_SEGMENT, 5);
  for (int i = 4; i <= 6; ++i) {
    SCOPED_TRACE(i);
    EXPECT_EQ(Z(i), 0.25);
    EXPECT_EQ(H1(3, i), 0.75);
    EXPECT_DOUBLE_EQ(CELL_AREA_NEW(3, i), 75.0);
  }
  EXPECT_EQ(T1(3, 5), 7.0);
  EXPECT_EQ(T1(3, 4), 0.0) << "the boundary column takes geometry only";

  // Removal: segments 5 and 8 short, CUS 2.
  KT = WATERBODY_SURFACE_LAYER(1) = 6;
  CURRENT_UPSTREAM_SEGMENT = CUS(1) = 2;
  for (int i = 2; i <= 12; ++i) KBOT(i) = 8;
  KBOT(5) = KBOT(8) = 7;
  KBOT(4) = 9;  // a removed segment deeper than the new first one
  T1(9, 4) = 3.0;
  T1(8, 4) = 4.0;
  REMOVE_UPSTREAM_SEGMENTS();
  EXPECT_EQ(CUS(1), 9);
  EXPECT_EQ(T1(8, 4), 0.0);
  EXPECT_EQ(T1(9, 4), 3.0) << "the cleared layers end at the new first segment's bottom";
  EXPECT_FALSE(ERROR_STOP);

  // BRANCH_MIN_LAYERS 1: only bottoms above the new KT are cut.
  BRANCH_MIN_LAYERS(1) = 1;
  CURRENT_UPSTREAM_SEGMENT = CUS(1) = 2;
  KT = WATERBODY_SURFACE_LAYER(1) = 8;
  for (int i = 2; i <= 12; ++i) KBOT(i) = 8;
  KBOT(6) = 7;
  KBOT(4) = 9;
  REMOVE_UPSTREAM_SEGMENTS();
  EXPECT_EQ(CUS(1), 7);
  EXPECT_TRUE(ONE_LAYER_SEGMENT(7));
  EXPECT_FALSE(ONE_LAYER_SEGMENT(4));

  units::get(40)->flush();
  EXPECT_EQ(read_file("snp.opt"),
            "\n                  Add segments 5 through 6\n"
            "\n                  Subtract segments 2 through 8\n"
            "\n                  Subtract segments 2 through 6\n");
}

TEST(UpstreamSegments, SearchPointingTheWrongWayLeavesTheBranch) {
  ScratchDir dir;
  ModelArrays arrays(arm_tuple(4, 8));
  arm({3, 6, 6, 6}, 2, 4.5);
  KT = WATERBODY_SURFACE_LAYER(1);
  ASSERT_EQ(CUS(1), 3);
  BRANCH_ENERGY_INITIAL(1) = 1.0;
  T1.fill(10.0);
  // Addition with a short segment below CUS: the search gives 5.
  KBOT(4) = KT;
  EXPECT_EQ(NEW_UPSTREAM_SEGMENT_AFTER_ADD(), 5);
  CURRENT_UPSTREAM_SEGMENT = 3;
  ADD_UPSTREAM_SEGMENTS(5);
  EXPECT_EQ(CUS(1), 3);
  // Removal with the inactive segment 2 deep enough again: the search gives 2.
  KBOT(4) = 6;
  KBOT(2) = 6;
  CUS(1) = CURRENT_UPSTREAM_SEGMENT = 3;
  REMOVE_UPSTREAM_SEGMENTS();
  EXPECT_EQ(CUS(1), 3);
  EXPECT_EQ(T1(KT, 2), 10.0);
  EXPECT_EQ(BRANCH_ENERGY_INITIAL(1), 1.0);
}

// A sloped arm (faces 0.1 m higher a segment upstream) of bottom layers 3, 4,
// 6, 6 in 8 layers, BRANCH_MIN_LAYERS 1: the layers of a segment are counted
// down to its bed, whatever a lowered bottom says, and a returning segment
// takes the level of the first segment on its own layer faces.
TEST(UpstreamSegments, SlopedArmCountsLayersToTheBedAndLevelsReturningSegments) {
  ScratchDir dir;
  ModelArrays arrays(arm_tuple(4, 8));
  arm({3, 4, 6, 6}, 1, 4.5, 1.0e-4);
  ASSERT_EQ(SEGMENT_ORIGINAL_BOTTOM_LAYER(2), 3);
  ASSERT_EQ(SEGMENT_ORIGINAL_BOTTOM_LAYER(3), 4);
  ASSERT_NEAR(LAYER_TOP_ELEVATION(5, 3), 3.2, 1e-7);

  // Removal to KT 5: segments 2 and 3 lowered to the dry layer 5 leave.
  KT = WATERBODY_SURFACE_LAYER(1) = 5;
  CURRENT_UPSTREAM_SEGMENT = CUS(1) = 2;
  KBOT(1) = KBOT(2) = KBOT(3) = 5;
  REMOVE_UPSTREAM_SEGMENTS();
  EXPECT_EQ(CUS(1), 4);

  // Addition to KT 4 with the water at 3.9 m: segment 3 (bed 3.2 m) is back
  // in its layer 4, 0.3 m below that layer's top, with 0.7 m of water;
  // segment 2 (bed 4.3 m) stays out and is the boundary column. Segment 3's
  // bottom is planted two layers low, over a cell that never had area.
  KT = WATERBODY_SURFACE_LAYER(1) = 4;
  KBOT(2) = 4;
  KBOT(3) = 6;
  CELL_AREA_NEW(6, 3) = 0.0;
  Z(4) = LAYER_TOP_ELEVATION(4, 4) - 3.9;
  KTI(4) = 4;
  for (int k = 4; k <= 6; ++k) U(k, 4) = 0.1 * k;
  const double level = LAYER_TOP_ELEVATION(4, 4) - Z(4) * SLOPE_COSINE(1);
  EXPECT_EQ(NEW_UPSTREAM_SEGMENT_AFTER_ADD(), 3);
  ADD_UPSTREAM_SEGMENTS(3);
  EXPECT_EQ(CUS(1), 3);
  for (int i : {2, 3}) {
    SCOPED_TRACE(i);
    EXPECT_NEAR(LAYER_TOP_ELEVATION(4, i) - Z(i) * SLOPE_COSINE(1), level, 1e-12);
  }
  EXPECT_NEAR(Z(3), 0.3, 1e-7);
  EXPECT_EQ(KTI(3), 4);
  EXPECT_NEAR(CELL_AREA_NEW(4, 3), ARM_WIDTH * 0.7, 1e-5);
  EXPECT_EQ(U(4, 3), U(4, 4));
  EXPECT_EQ(U(5, 3), U(5, 4));
  EXPECT_EQ(U(6, 3), 0.0);
  EXPECT_EQ(SU(6, 3), 0.0);
}

// An arm of bottom layers 6, 6, 8, 8 in 9 layers with BRANCH_MIN_LAYERS 3,
// cut to KT 5 and refilled to KT 4. On the sloped arm the water of the two
// segments that leave and return is booked, in the volume the grid holds and
// as the branch's exchange with its inactive segments; the layer at the bed of
// a returning segment, which a merge left at 1.6 whole cells and 0.4 m, is a
// whole cell again. The level arm books nothing.
TEST(UpstreamSegments, SegmentsOfASlopedArmBookTheirWaterAndReturnWholeToTheirBed) {
  for (double slope : {1.0e-4, 0.0}) {
    SCOPED_TRACE(slope);
    ScratchDir dir;
    ModelArrays arrays(arm_tuple(4, 9));
    arm({6, 6, 8, 8}, 3, 4.5, slope);
    VOLUME_BALANCE_ON(1) = true;
    auto water = [](int i) {
      double v = 0.0;
      for (int k = KT; k <= KBOT(i); ++k) v += CELL_AREA_NEW(k, i) * SEGMENT_LENGTH(i);
      return v;
    };
    KT = WATERBODY_SURFACE_LAYER(1) = 5;
    CURRENT_UPSTREAM_SEGMENT = CUS(1) = 2;
    const double out = water(2) + water(3);
    ASSERT_GT(out, 0.0);
    REMOVE_UPSTREAM_SEGMENTS();
    ASSERT_EQ(CUS(1), 4);
    EXPECT_EQ(BRANCH_VOLUME_SEGMENTS(1), slope != 0.0 ? -out : 0.0);
    EXPECT_EQ(VOLSBR(1), BRANCH_VOLUME_SEGMENTS(1));

    CELL_AREA_NEW(6, 3) = 1.6 * FULL_CELL_AREA(6, 3);
    H1(6, 3) = 0.4;
    KT = WATERBODY_SURFACE_LAYER(1) = 4;
    Z(4) = 0.3;
    KTI(4) = 4;
    ASSERT_EQ(NEW_UPSTREAM_SEGMENT_AFTER_ADD(), 2);
    ADD_UPSTREAM_SEGMENTS(2);
    ASSERT_EQ(CUS(1), 2);
    if (slope == 0.0) {
      EXPECT_EQ(BRANCH_VOLUME_SEGMENTS(1), 0.0);
      EXPECT_EQ(VOLSBR(1), 0.0);
      continue;
    }
    for (int i : {2, 3}) {
      SCOPED_TRACE(i);
      EXPECT_GT(CELL_AREA_NEW(4, i), 0.0);
      for (int k = 5; k <= 6; ++k) {
        EXPECT_EQ(H1(k, i), 1.0) << k;
        EXPECT_NEAR(CELL_AREA_NEW(k, i), ARM_WIDTH, 1e-12) << k;
      }
    }
    EXPECT_NEAR(BRANCH_VOLUME_SEGMENTS(1), water(2) + water(3) - out, 1e-9);
    EXPECT_EQ(VOLSBR(1), BRANCH_VOLUME_SEGMENTS(1));
  }
}

// Two branches in one waterbody: the first one's last segment too shallow.
TEST(UpstreamSegments, FatalStopWritesItsLinesAndLeavesTheRestUntouched) {
  ScratchDir dir;
  ModelArrays arrays(arm_tuple(8, 11, 2));
  waterbody(1, 1, 2, 0.0, 2);
  branch(1, 2, 4, 0.0, 0, 8, 2);
  branch(2, 7, 8, 0.0, 0, 0, 1);
  layer_heights(1, std::vector<double>(11, 1.0));
  for (int i = 1; i <= 10; ++i) {
    std::vector<double> w(11, 0.0);
    for (int k = 2; k <= (i <= 5 ? 9 : 10); ++k) w[static_cast<std::size_t>(k - 1)] = ARM_WIDTH;
    segment(i, 1000.0, 3.5, w);
  }
  finish_bathymetry();
  INITIAL_GEOMETRY();
  ASSERT_EQ(WATERBODY_SURFACE_LAYER(1), 8);
  CUS(2) = 8;  // the link of branch 1 would move from 8 if updated
  CURRENT_DOWNSTREAM_HEAD_SEGMENT(1) = 7;
  DOWNSTREAM_HEAD_SEGMENT(1) = 7;
  for (int i = 1; i <= 10; ++i) Z(i) = 0.7;
  Z(4) = 0.8;
  JDAY = 123.5;
  NIT = 4567;
  ERROR_STOP = false;
  ADJUST_ACTIVE_GRID();
  EXPECT_TRUE(ERROR_STOP);
  ERROR_STOP = false;
  EXPECT_EQ(STATUS_TEXT.trimmed(), "Runtime error - see tv.err");
  EXPECT_EQ(WATERBODY_SURFACE_LAYER(1), 9);
  EXPECT_EQ(CUS(1), 2);
  EXPECT_EQ(Z(7), 0.7) << "the second branch's cells are not merged";
  EXPECT_EQ(CURRENT_DOWNSTREAM_HEAD_SEGMENT(1), 7) << "no link update after the stop";
  units::close(ERR_UNIT);
  EXPECT_EQ(read_file("tv.err"),
            "Fatal error - insufficient segments in branch 1\n"
            "Julian day = 123.50 at iteration 4567 with water surface layer = 9\n"
            "Minimum water surface located at segment 4 with bottom layer at 9\n");
}

TEST(UpstreamSegments, DownstreamHeadLinkMovesOnlyPastItsJoinedSegment) {
  ModelArrays arrays(arm_tuple(30, 8, 2));
  branch(1, 2, 10, 0.0, 0, 20);
  branch(2, 13, 30);
  CUS(1) = 2;
  CUS(2) = 23;
  UPDATE_DOWNSTREAM_HEAD_LINKS();
  EXPECT_EQ(CURRENT_DOWNSTREAM_HEAD_SEGMENT(1), 23);
  CUS(2) = 20;
  UPDATE_DOWNSTREAM_HEAD_LINKS();
  EXPECT_EQ(CURRENT_DOWNSTREAM_HEAD_SEGMENT(1), 23);
  EXPECT_EQ(CURRENT_DOWNSTREAM_HEAD_SEGMENT(2), 0);
}

// The new boundary column after a removal: level with the new first segment
// and as deep as its kind of upstream end allows.
TEST(UpstreamSegments, NewBoundaryColumnTakesTheLevelAndTheBottomOfItsEnd) {
  struct Row {
    const char* what;
    int up_head;        // UPSTREAM_HEAD_SEGMENT of branch 1
    bool same_body;     // the head branch in the waterbody of branch 1
    int kbot_boundary;  // expected KBOT of column 3
  };
  // Branch 2 (segments 8-9, bottom layer 6, its bottom layer's top 6 m) holds
  // the head segment 8; the new first segment 4 has bottom layer 9.
  const Row rows[] = {{"flow boundary", 0, true, 3},
                      {"external head", -1, true, 9},
                      {"internal head in the same waterbody", 8, true, 6},
                      {"internal head in another waterbody", 8, false, 7}};
  for (const Row& r : rows) {
    SCOPED_TRACE(r.what);
    ScratchDir dir;
    ModelArrays arrays(arm_tuple(8, 11, 2));
    waterbody(1, 1, 2, 0.0, 1);
    branch(1, 2, 5, 0.0, r.up_head, 0, 2);
    branch(2, 8, 9);
    UPSTREAM_HEAD_BRANCH(1) = 2;
    layer_heights(1, std::vector<double>(11, 1.0));
    const int bottoms[] = {3, 3, 3, 9, 9, 9, 6, 6, 6, 6};
    for (int i = 1; i <= 10; ++i) {
      std::vector<double> w(11, 0.0);
      for (int k = 2; k <= bottoms[i - 1]; ++k) w[static_cast<std::size_t>(k - 1)] = ARM_WIDTH;
      segment(i, 1000.0, 7.6, w);
    }
    finish_bathymetry();
    INITIAL_GEOMETRY();
    // Seen from another waterbody, the top of the head segment's bottom
    // layer at 4.5 m: the first layer of segment 4 whose top is not above
    // it is layer 7 (top 4 m).
    if (!r.same_body) {
      LAST_BRANCH(1) = 1;
      LAYER_TOP_ELEVATION(6, 8) = 4.5;
    }
    // Layer 4's surface 0.3 m down; segments 2 and 3 short.
    JW = 1;
    BRANCH_INDEX = 1;
    KT = WATERBODY_SURFACE_LAYER(1) = 4;
    CURRENT_UPSTREAM_SEGMENT = CUS(1) = 2;
    for (int i = 1; i <= 7; ++i) Z(i) = 0.3;
    REMOVE_UPSTREAM_SEGMENTS();
    ASSERT_EQ(CUS(1), 4);
    EXPECT_NEAR(Z(3), 0.3, 1e-12);
    EXPECT_EQ(SZ(3), 0.3);
    EXPECT_NEAR(H1(4, 3), 0.7, 1e-12);
    EXPECT_EQ(KBOT(3), r.kbot_boundary);
  }
}

}  // namespace
}  // namespace tv
