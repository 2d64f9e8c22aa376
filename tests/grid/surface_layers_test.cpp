// Splits and merges of the surface cell on hand-set columns: a stratified
// column keeps its water, heat, tracer mass and face flows through one added
// and one removed layer with rectangular and trapezoidal cells; the
// temperature merge by area; shallow segments; head-boundary flows; the row
// left above the new surface; and the zero divisors of dry cells and faces.
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "common/run_scalars.h"
#include "grid/active_grid.h"
#include "grid_states.h"

namespace tv {
namespace {

using namespace tv::testing;

constexpr int TRACER = 3;  // a state variable position used as the tracer

DimensionTuple column_tuple() {
  DimensionTuple d = single_branch_tuple(2, 8);
  d.epiphyton = 1;
  d.macrophyte = 1;
  return d;
}

// Sloped walls narrowing downwards: widths 30 .. 6 m in layers 2-7.
const std::vector<double> SLOPED_WALLS{0, 30, 26, 20, 16, 10, 6, 0};

// Every cell its own temperature, dissolved-solids and tracer concentration,
// every face below the surface its own velocity; two active constituents.
void stratify() {
  CONSTITUENTS_ON = true;
  NACTIVE_CONSTITUENTS = 2;
  ACTIVE_CONSTITUENT_LIST(1) = 1;
  ACTIVE_CONSTITUENT_LIST(2) = TRACER;
  MACROPHYTE_GROUP_ON(1, 1) = true;
  MACROPHYTE_LIGHT_SATURATION(1) = 30.0;  // the macrophyte pass of the rates divides by it
  for (int i = 1; i <= 4; ++i)
    for (int k = 1; k <= NLAYERS; ++k) {
      T1(k, i) = 4.0 + 1.5 * k + 0.1 * i;
      CONSTITUENT_CONCENTRATION_NEW(k, i, 1) = 100.0 - 3.0 * k;
      CONSTITUENT_CONCENTRATION_NEW(k, i, TRACER) = 0.5 * k * k + i;
      CONSTITUENT_CONCENTRATION(k, i, TRACER) = CONSTITUENT_CONCENTRATION_NEW(k, i, TRACER);
      U(k, i) = k >= KT ? 0.01 * k - 0.002 * i : 0.0;  // still above the surface
      EPIPHYTON_MASS(k, i, 1) = 2.0 * k;
      EPI(k, i, 1) = 0.01 * k;
      OXIC_FACTOR(k, i) = 1.0;
      LAYER_PRESSURE(k, i) = 1000.0 * k;
      VERTICAL_EDDY_VISCOSITY(k, i) = SAVED_VERTICAL_EDDY_VISCOSITY(k, i) = 1e-4;
      SU(k, i) = U(k, i);
    }
}

struct Column {
  double area, heat, dissolved, tracer, surface;
};
std::vector<Column> columns() {
  std::vector<Column> c;
  const int kt = WATERBODY_SURFACE_LAYER(1);
  for (int i = 1; i <= 4; ++i)
    c.push_back(
        {column_area(i), column_heat(i), column_mass(i, 1), column_mass(i, TRACER), LAYER_TOP_ELEVATION(kt, i) - Z(i)});
  return c;
}
std::vector<double> flows() {
  std::vector<double> q;
  for (int i = 1; i <= 3; ++i) q.push_back(face_flow(i));
  return q;
}

void expect_kept(const std::vector<Column>& before, const std::vector<double>& q_before) {
  const std::vector<Column> after = columns();
  for (std::size_t n = 0; n < after.size(); ++n) {
    SCOPED_TRACE(n + 1);
    expect_relative(after[n].area, before[n].area, 1e-12, "column area");
    expect_relative(after[n].heat, before[n].heat, 1e-12, "column heat");
    expect_relative(after[n].dissolved, before[n].dissolved, 1e-12, "dissolved solids");
    expect_relative(after[n].tracer, before[n].tracer, 1e-12, "tracer");
    EXPECT_NEAR(after[n].surface, before[n].surface, 1e-9);
  }
  const std::vector<double> q = flows();
  for (std::size_t n = 0; n < q.size(); ++n) expect_relative(q[n], q_before[n], 1e-12, "face flow");
}

TEST(SurfaceLayers, StratifiedColumnKeepsWaterHeatAndMassThroughAnAddition) {
  for (bool trap : {false, true}) {
    SCOPED_TRACE(trap ? "trapezoidal" : "rectangular");
    ModelArrays arrays(column_tuple());
    // The surface 0.9 m above the top of layer 4.
    single_branch(2, SLOPED_WALLS, 104.9, trap);
    ASSERT_EQ(KT, 4);
    stratify();
    const auto before = columns();
    const auto q = flows();
    const double below = T1(4, 2);
    ADJUST_ACTIVE_GRID();
    ASSERT_EQ(WATERBODY_SURFACE_LAYER(1), 3);
    expect_kept(before, q);
    // Water d = 0.9 m above the top of the former surface layer.
    for (int i = 1; i <= 4; ++i) {
      expect_relative(H1(3, i), 0.9, 1e-12, "H1(KT) = d");
      expect_relative(Z(i), 0.1, 1e-12, "Z = h - d");
    }
    EXPECT_EQ(T1(3, 2), below);
    EXPECT_EQ(T1(4, 2), below);
    EXPECT_EQ(U(3, 2), U(4, 2));
  }
}

TEST(SurfaceLayers, StratifiedColumnKeepsWaterHeatAndMassThroughARemoval) {
  for (bool trap : {false, true}) {
    SCOPED_TRACE(trap ? "trapezoidal" : "rectangular");
    ModelArrays arrays(column_tuple());
    single_branch(2, SLOPED_WALLS, 104.2, trap);
    ASSERT_EQ(KT, 4);
    // The water fallen 0.7 m below the top of layer 4.
    lower_surface(0.7);
    stratify();
    const auto before = columns();
    const auto q = flows();
    const double removed_t1 = T1(4, 2);
    ADJUST_ACTIVE_GRID();
    ASSERT_EQ(WATERBODY_SURFACE_LAYER(1), 5);
    expect_kept(before, q);
    for (int i = 1; i <= 4; ++i) {
      expect_relative(Z(i), 0.7 - 1.0, 1e-12, "Z = d - h(KT-1)");
      expect_relative(H1(5, i), 1.0 + 1.0 - 0.7, 1e-12, "H1(KT) = h(KT) + h(KT-1) - d");
      // The row above the new surface is still and empty; its temperature stays.
      EXPECT_EQ(CONSTITUENT_CONCENTRATION_NEW(4, i, 1), 0.0);
      EXPECT_EQ(CONSTITUENT_CONCENTRATION_NEW(4, i, TRACER), 0.0);
      EXPECT_EQ(CONSTITUENT_CONCENTRATION(4, i, TRACER), 0.0);
      EXPECT_EQ(OXIC_FACTOR(4, i), 0.0);
      EXPECT_EQ(LAYER_PRESSURE(4, i), 0.0);
      EXPECT_EQ(VERTICAL_EDDY_VISCOSITY(4, i), 0.0);
      EXPECT_EQ(SAVED_VERTICAL_EDDY_VISCOSITY(4, i), 0.0);
      EXPECT_EQ(U(4, i), 0.0);
      EXPECT_EQ(SU(4, i), 0.0);
      EXPECT_EQ(EPIPHYTON_MASS(4, i, 1), 0.0);
    }
    EXPECT_EQ(T1(4, 2), removed_t1);
    // The epiphyton of both cells is now in the new surface cell.
    EXPECT_EQ(EPIPHYTON_MASS(5, 2, 1), 8.0 + 10.0);
  }
}

TEST(SurfaceLayers, RemovedCellAtTwentyOverAFullLayerAtTenGivesTwelveAndAHalf) {
  ModelArrays arrays(single_branch_tuple(1, 6));
  single_branch(1, {0, 10, 10, 10, 10, 0}, 103.4, false);
  ASSERT_EQ(KT, 3);
  // 1/3 m of water left in layer 3 over the full 1 m of layer 4: a quarter
  // of the merged area.
  lower_surface(2.0 / 3.0);
  T1(3, 2) = 20.0;
  T1(4, 2) = 10.0;
  ADJUST_ACTIVE_GRID();
  ASSERT_EQ(WATERBODY_SURFACE_LAYER(1), 4);
  EXPECT_NEAR(T1(4, 2), 12.5, 1e-12);
}

TEST(SurfaceLayers, SegmentShallowerThanTheNewSurfaceLayerTakesTheRemovedCellUnchanged) {
  ScratchDir dir;  // the branch's last segment is left short: the fatal stop writes tv.err
  ModelArrays arrays(single_branch_tuple(2, 6));
  waterbody(1, 1, 1, 100.0, 1);
  branch(1, 2, 3);
  layer_heights(1, {1, 1, 1, 1, 1, 1});
  segment(1, 1000.0, 103.2, {0, 10, 10, 10, 10, 0});
  segment(2, 1000.0, 103.2, {0, 10, 10, 10, 10, 0});
  segment(3, 1000.0, 103.2, {0, 10, 10, 0, 0, 0});  // bottom layer 3
  segment(4, 1000.0, 103.2, {0, 10, 10, 0, 0, 0});
  finish_bathymetry();
  INITIAL_GEOMETRY();
  ASSERT_EQ(WATERBODY_SURFACE_LAYER(1), 3);
  ASSERT_EQ(KBOT(3), 3);
  lower_surface(0.7);
  T1(3, 3) = 17.0;
  T1(4, 3) = 5.0;
  U(3, 3) = 0.2;
  const double area = CELL_AREA_NEW(3, 3);
  ADJUST_ACTIVE_GRID();
  EXPECT_TRUE(ERROR_STOP);
  ERROR_STOP = false;
  ASSERT_EQ(WATERBODY_SURFACE_LAYER(1), 4);
  EXPECT_EQ(CELL_AREA_NEW(4, 3), area);
  EXPECT_EQ(CELL_AREA_NEW(3, 3), area);  // the removed cell keeps its area
  EXPECT_EQ(T1(4, 3), 17.0);
  EXPECT_EQ(U(4, 3), 0.2);
}

// Layer flows, heat fluxes and constituent fluxes through both head faces.
double head_sum(Array<Real, 2>& a, int from) {
  double s = 0.0;
  for (int k = from; k <= NLAYERS; ++k) s += a(k, 1);
  return s;
}
double head_mass(Array<Real, 3>& a, int from) {
  double s = 0.0;
  for (int k = from; k <= NLAYERS; ++k) s += a(k, TRACER, 1);
  return s;
}

TEST(SurfaceLayers, HeadBoundaryFlowsKeepTheirSumsThroughSplitAndMerge) {
  struct Row {
    const char* what;
    double surface, lowered;  // lowered < 0: no lowering
    int kt_after;
  };
  const Row rows[] = {{"split", 104.9, -1.0, 3}, {"merge", 104.2, 0.7, 5}};
  for (const Row& r : rows) {
    SCOPED_TRACE(r.what);
    ModelArrays arrays(column_tuple());
    single_branch(2, SLOPED_WALLS, r.surface, false, -1, -1);
    if (r.lowered >= 0.0) lower_surface(r.lowered);
    stratify();
    const int kt = KT;
    for (int k = kt; k <= 7; ++k) {
      UPSTREAM_HEAD_FLOW(k, 1) = 1.0 + k;
      DOWNSTREAM_HEAD_FLOW(k, 1) = -2.0 * k;
      UPSTREAM_HEAD_HEAT_FLUX(k, 1) = 10.0 * k;
      DOWNSTREAM_HEAD_HEAT_FLUX(k, 1) = -3.0 * k;
      UPSTREAM_HEAD_CONSTITUENT_FLUX(k, TRACER, 1) = 0.5 * k;
      DOWNSTREAM_HEAD_CONSTITUENT_FLUX(k, TRACER, 1) = -0.25 * k;
    }
    const double sums[] = {head_sum(UPSTREAM_HEAD_FLOW, kt),
                           head_sum(DOWNSTREAM_HEAD_FLOW, kt),
                           head_sum(UPSTREAM_HEAD_HEAT_FLUX, kt),
                           head_sum(DOWNSTREAM_HEAD_HEAT_FLUX, kt),
                           head_mass(UPSTREAM_HEAD_CONSTITUENT_FLUX, kt),
                           head_mass(DOWNSTREAM_HEAD_CONSTITUENT_FLUX, kt)};
    ADJUST_ACTIVE_GRID();
    const int nkt = WATERBODY_SURFACE_LAYER(1);
    ASSERT_EQ(nkt, r.kt_after);
    const double after[] = {head_sum(UPSTREAM_HEAD_FLOW, nkt),
                            head_sum(DOWNSTREAM_HEAD_FLOW, nkt),
                            head_sum(UPSTREAM_HEAD_HEAT_FLUX, nkt),
                            head_sum(DOWNSTREAM_HEAD_HEAT_FLUX, nkt),
                            head_mass(UPSTREAM_HEAD_CONSTITUENT_FLUX, nkt),
                            head_mass(DOWNSTREAM_HEAD_CONSTITUENT_FLUX, nkt)};
    for (int n = 0; n < 6; ++n) expect_relative(after[n], sums[n], 1e-12, "head sum");
    if (nkt < kt) {
      // The head faces widen the turbulence minima to both boundary columns.
      for (int i = 1; i <= 3; ++i) EXPECT_EQ(VERTICAL_EDDY_VISCOSITY(nkt, i), 1.4e-6) << i;
      EXPECT_EQ(TURBULENT_KINETIC_ENERGY(nkt, 1, 2), 1e-9);
    }
  }
}

TEST(SurfaceLayers, TurbulenceMinimaStayWithinTheFlowBoundaries) {
  for (bool barrier : {false, true}) {
    SCOPED_TRACE(barrier ? "barrier" : "open");
    ModelArrays arrays(column_tuple());
    single_branch(2, SLOPED_WALLS, 104.9, false);
    HORIZONTAL_EDDY_DIFFUSIVITY(1) = 1.0;
    BARRIER_CELL(3, 2) = barrier;
    TURBULENT_KINETIC_ENERGY(3, 1, 3) = 7.0;
    ADJUST_ACTIVE_GRID();
    ASSERT_EQ(WATERBODY_SURFACE_LAYER(1), 3);
    const double open = barrier ? 0.0 : 1.0;
    EXPECT_EQ(VERTICAL_EDDY_VISCOSITY(3, 1), 0.0);
    EXPECT_EQ(VERTICAL_EDDY_VISCOSITY(3, 2), open * 1.4e-6);
    EXPECT_EQ(SAVED_VERTICAL_EDDY_VISCOSITY(3, 2), open * 1.4e-6);
    EXPECT_EQ(TURBULENT_KINETIC_ENERGY(3, 2, 1), open * 1.25e-7);
    EXPECT_EQ(TURBULENT_KINETIC_ENERGY(3, 2, 2), open * 1e-9);
    EXPECT_EQ(HORIZONTAL_DIFFUSIVITY(3, 2), open);
    EXPECT_EQ(VERTICAL_EDDY_VISCOSITY(3, 3), 0.0);      // the last segment's face is the branch end
    EXPECT_EQ(TURBULENT_KINETIC_ENERGY(3, 1, 3), 7.0);  // the third slot is not the grid's
  }
}

TEST(SurfaceLayers, OneLayerSegmentGetsNoVerticalVelocity) {
  ModelArrays arrays(column_tuple());
  single_branch(2, SLOPED_WALLS, 104.9, false);
  stratify();
  for (int i = 1; i <= 4; ++i) W(4, i) = 0.001;
  ONE_LAYER_SEGMENT(3) = true;
  ADJUST_ACTIVE_GRID();
  ASSERT_EQ(WATERBODY_SURFACE_LAYER(1), 3);
  EXPECT_EQ(W(3, 3), 0.0);
  EXPECT_NE(W(3, 2), 0.0);
}

// A former surface cell below the segment's bathymetric bottom (a bottom that
// a sloped branch had lowered) is emptied, and its epiphyton moves up whole.
TEST(SurfaceLayers, FormerSurfaceCellBelowTheBathymetricBottomIsEmptied) {
  ModelArrays arrays(column_tuple());
  single_branch(2, SLOPED_WALLS, 104.9, false);
  stratify();
  SEGMENT_ORIGINAL_BOTTOM_LAYER(2) = 3;
  HORIZONTAL_FACE_FLUX(4, 2) = 0.5;
  KINETIC_SOURCE_SINK(4, 2, TRACER) = 1e-5;
  const double c = CONSTITUENT_CONCENTRATION_NEW(4, 2, TRACER), epi = EPIPHYTON_MASS(4, 2, 1);
  ADJUST_ACTIVE_GRID();
  ASSERT_EQ(WATERBODY_SURFACE_LAYER(1), 3);
  EXPECT_EQ(CONSTITUENT_CONCENTRATION_NEW(3, 2, TRACER), c);
  EXPECT_EQ(KINETIC_SOURCE_SINK(3, 2, TRACER), 1e-5);
  EXPECT_EQ(CONSTITUENT_CONCENTRATION_NEW(4, 2, TRACER), 0.0);
  EXPECT_EQ(KINETIC_SOURCE_SINK(4, 2, TRACER), 0.0);
  EXPECT_EQ(HORIZONTAL_FACE_FLUX(4, 2), 0.0);
  EXPECT_EQ(EPIPHYTON_MASS(3, 2, 1), epi);
  EXPECT_EQ(EPIPHYTON_MASS(4, 2, 1), 0.0);
  // The segment at its bathymetric bottom splits its epiphyton instead.
  EXPECT_GT(EPIPHYTON_MASS(3, 3, 1), 0.0);
  EXPECT_NEAR(EPIPHYTON_MASS(3, 3, 1) + EPIPHYTON_MASS(4, 3, 1), 8.0, 1e-12);
}

// Dry cells and faces: a merge of no area keeps the removed cell's values, a
// face pair of no area keeps the removed face's velocity, and every other
// quotient of no divisor is 0 (no NaN, which the sanitizer build would trap).
TEST(SurfaceLayers, ZeroDivisorsOfDryCellsAndFaces) {
  {
    SCOPED_TRACE("merged area and face areas 0");
    ModelArrays arrays(column_tuple());
    single_branch(2, SLOPED_WALLS, 104.2, false);
    lower_surface(0.7);
    stratify();
    CELL_AREA_NEW(4, 2) = CELL_AREA_NEW(5, 2) = 0.0;
    BHR(4, 2) = FULL_FACE_AREA(5, 2) = 0.0;
    const double t = T1(4, 2), c = CONSTITUENT_CONCENTRATION_NEW(4, 2, TRACER), u = U(4, 2);
    ADJUST_ACTIVE_GRID();
    ASSERT_EQ(WATERBODY_SURFACE_LAYER(1), 5);
    EXPECT_EQ(T1(5, 2), t);
    EXPECT_EQ(CONSTITUENT_CONCENTRATION_NEW(5, 2, TRACER), c);
    EXPECT_EQ(U(5, 2), u);
    EXPECT_EQ(SURFACE_LAYER_MEAN_WIDTH(2), 0.0);
    EXPECT_EQ(EPIPHYTON_PER_VOLUME(5, 2, 1), 0.0);
  }
  {
    SCOPED_TRACE("a boundary column level with the top of the old surface layer");
    ModelArrays arrays(column_tuple());
    single_branch(2, SLOPED_WALLS, 104.9, false, -1, 0);
    stratify();
    Z(1) = 0.0;
    ADJUST_ACTIVE_GRID();
    ASSERT_EQ(WATERBODY_SURFACE_LAYER(1), 3);
    EXPECT_EQ(H1(3, 1), 0.0);
    EXPECT_EQ(SURFACE_LAYER_MEAN_WIDTH(1), 0.0);
    EXPECT_TRUE(std::isfinite(EPIPHYTON_PER_VOLUME(3, 1, 1)));
  }
  {
    SCOPED_TRACE("a channel widening downwards by twice the new surface thickness");
    ModelArrays arrays(column_tuple());
    // After the removal H1(5) = 1.25 m and the width of layer 6 exceeds that
    // at the surface (layer 4) by 2.5 m: the colonised area is 0.
    single_branch(2, {0, 10, 10, 10, 11, 12.5, 6, 0}, 104.2, false);
    lower_surface(0.75);
    stratify();
    ADJUST_ACTIVE_GRID();
    ASSERT_EQ(WATERBODY_SURFACE_LAYER(1), 5);
    ASSERT_EQ(H1(5, 2), 1.25);
    EXPECT_EQ(EPI(5, 2, 1), 0.0);
    EXPECT_GT(EPIPHYTON_PER_VOLUME(5, 2, 1), 0.0);
  }
}

}  // namespace
}  // namespace tv
