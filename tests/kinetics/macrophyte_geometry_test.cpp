// The plant-narrowed geometry: without plants it is the initial geometry to
// the last bit on flat, trapezoidal, sloped (with a dry segment) and joined
// grids; a cell a third full of plants keeps two thirds of its width and its
// water volume; plants larger than their cell are bounded with one warning; a
// cell that the grid changes added since the first step gets its volume.
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <functional>
#include <string>
#include <vector>

#include "common/errors.h"
#include "kinetics/macrophyte_geometry.h"
#include "numerics/surface_layer_update.h"
#include "plants_fixture.h"
#include "test_support.h"

namespace tv {
namespace {

using namespace tv::testing;

// Every array the geometry writes, as bytes.
struct GeometryBytes {
  std::vector<std::pair<std::string, std::string>> arrays;
  template <class A>
  void add(const char* name, const A& a) {
    arrays.emplace_back(name, std::string(reinterpret_cast<const char*>(a.data()),
                                          static_cast<std::size_t>(a.size()) * sizeof(*a.data())));
  }
  static GeometryBytes take() {
    GeometryBytes g;
#define TV_TAKE(x) g.add(#x, x)
    TV_TAKE(BATHYMETRY_WIDTH); TV_TAKE(CELL_AREA); TV_TAKE(FULL_CELL_AREA); TV_TAKE(LAYER_BOTTOM_WIDTH);
    TV_TAKE(SURFACE_LAYER_MEAN_WIDTH); TV_TAKE(CELL_WIDTH); TV_TAKE(FACE_WIDTH); TV_TAKE(FULL_FACE_AREA);
    TV_TAKE(FACE_AREA); TV_TAKE(FACE_LAYER_THICKNESS); TV_TAKE(LAYER_CENTRE_DISTANCE); TV_TAKE(CELL_VOLUME);
    TV_TAKE(LAYER_BOTTOM_DEPTH); TV_TAKE(LAYER_CENTRE_DEPTH); TV_TAKE(KBOT); TV_TAKE(FACE_BOTTOM_LAYER);
    TV_TAKE(SLOPE_COSINE);
#undef TV_TAKE
    return g;
  }
};

void expect_same_bits(const GeometryBytes& before, const GeometryBytes& after, const std::string& grid) {
  for (std::size_t n = 0; n < before.arrays.size(); ++n)
    EXPECT_TRUE(before.arrays[n].second == after.arrays[n].second) << grid << ": " << before.arrays[n].first;
}

// One macrophyte group switched on everywhere, no plants, as at the start of a run.
void start_without_plants() {
  INITIAL_BASE_WIDTHS();
  for (int jw = 1; jw <= NWATERBODIES; ++jw) MACROPHYTE_GROUP_ON(jw, 1) = true;
  MACROPHYTE_DENSITY(1) = 1.0e5;
  MACROPHYTES_ON = true;
  MACROPHYTE_GEOMETRY_STARTED = false;
  NIT = 0;
}

struct Grid {
  const char* name;
  DimensionTuple d;
  std::function<void()> build;
};

DimensionTuple dims(int waterbodies, int branches, int segments, int layers) {
  DimensionTuple d;
  d.waterbodies = waterbodies;
  d.branches = branches;
  d.segments = segments;
  d.layers = layers;
  d.datesmax = 1;
  d.macrophyte = 1;
  return d;
}

void flat(bool trapezoidal) {
  waterbody(1, 1, 1, 100.0, 1);
  branch(1, 2, 2);
  layer_heights(1, {1, 1, 1, 1, 1, 1});
  for (int i = 1; i <= 3; ++i) segment(i, 1000.0, 103.4, {0, 20, 16, 10, 0, 0});
  TRAP(1) = trapezoidal;
}

void two_waterbodies(double floor2, const std::vector<double>& joined_widths) {
  waterbody(1, 1, 1, 100.0, 1);
  waterbody(2, 2, 2, floor2, 2);
  branch(1, 2, 4);
  branch(2, 7, 9, 0.0, 0, 3);
  layer_heights(1, {1, 1, 1, 1, 1, 1});
  layer_heights(2, {1, 1, 1, 1, 1, 1});
  for (int i = 1; i <= 5; ++i) segment(i, 100.0, 103.2, {0, 30, 20, 10, 5, 0});
  segment(3, 100.0, 103.2, joined_widths);
  for (int i = 6; i <= 10; ++i) segment(i, 100.0, floor2 + 3.2, {0, 8, 8, 8, 8, 0});
}

TEST(MacrophyteGeometry, WithoutPlantsTheGeometryIsTheInitialOneToTheLastBit) {
  const Grid grids[] = {
      {"flat", dims(1, 1, 3, 6), [] { flat(false); }},
      {"flat, trapezoidal cells", dims(1, 1, 3, 6), [] { flat(true); }},
      {"surface above the top of layer 2", dims(1, 1, 3, 6),
       [] {
         waterbody(1, 1, 1, 100.0, 1);
         branch(1, 2, 2);
         layer_heights(1, {1, 1, 1, 1, 1, 1});
         segment(1, 1000.0, 101.5, {0, 20, 16, 10, 8, 0});
         segment(2, 1000.0, 104.5, {0, 20, 16, 10, 8, 0});
         segment(3, 1000.0, 103.0, {0, 20, 16, 10, 8, 0});
       }},
      {"sloped, with a dry segment", dims(1, 1, 5, 6),
       [] {
         waterbody(1, 1, 1, 100.0, 1);
         branch(1, 2, 4, 0.002);
         layer_heights(1, {1, 1, 1, 1, 1, 1});
         for (int i = 1; i <= 5; ++i) segment(i, 1000.0, 105.5, {0, 20, 16, 10, 0, 0});
         segment(2, 1000.0, 105.5, {0, 20, 0, 0, 0, 0});
       }},
      {"junction within a waterbody", dims(1, 2, 10, 6),
       [] {
         waterbody(1, 1, 2, 100.0, 1);
         branch(1, 2, 4);
         branch(2, 7, 9, 0.0, 0, 3);
         layer_heights(1, {1, 1, 1, 1, 1, 1});
         for (int i = 1; i <= 5; ++i) segment(i, 100.0, 103.2, {0, 30, 20, 10, 5, 0});
         for (int i = 6; i <= 10; ++i) segment(i, 100.0, 103.2, {0, 8, 8, 0, 0, 0});
       }},
      {"junction across waterbodies", dims(2, 2, 10, 6), [] { two_waterbodies(100.5, {0, 30, 20, 10, 5, 0}); }},
      {"junction across waterbodies, boundary cut", dims(2, 2, 10, 6),
       [] { two_waterbodies(100.5, {0, 30, 20, 0, 0, 0}); }},
  };
  for (const Grid& g : grids) {
    ModelArrays arrays(g.d);
    g.build();
    finish_bathymetry();
    INITIAL_GEOMETRY();
    start_without_plants();
    const GeometryBytes before = GeometryBytes::take();
    MACROPHYTE_GEOMETRY();
    expect_same_bits(before, GeometryBytes::take(), g.name);
    // And so in every later pass, which reuses the plant-free cell volumes
    // and rebuilds the surface cells as the step's surface update left them.
    NIT = 7;
    for (JW = 1; JW <= NWATERBODIES; ++JW) {
      KT = WATERBODY_SURFACE_LAYER(JW);
      for (BRANCH_INDEX = FIRST_BRANCH(JW); BRANCH_INDEX <= LAST_BRANCH(JW); ++BRANCH_INDEX) {
        CURRENT_UPSTREAM_SEGMENT = CUS(BRANCH_INDEX);
        CURRENT_DOWNSTREAM_SEGMENT = BRANCH_DOWN_SEGMENT(BRANCH_INDEX);
        for (int i = CUS(BRANCH_INDEX) - 1; i <= BRANCH_DOWN_SEGMENT(BRANCH_INDEX) + 1; ++i) SURFACE_CELL_AT_LEVEL(i);
        SURFACE_FACE_VALUES();
      }
    }
    const GeometryBytes stepped = GeometryBytes::take();
    MACROPHYTE_GEOMETRY();
    expect_same_bits(stepped, GeometryBytes::take(), g.name);
    for (int64_t n = 0; n < WATER_VOLUME_FRACTION.size(); ++n) ASSERT_EQ(WATER_VOLUME_FRACTION.data()[n], 1.0);
    MACROPHYTES_ON = false;
  }
}

TEST(MacrophyteGeometry, CellAThirdFullOfPlantsKeepsTwoThirdsOfItsWidthAndVolume) {
  PlantGrid grid;
  NIT = 0;
  const int i = 2, kt = KT, kb = KBOT(i);
  const double v0 = CELL_VOLUME(kb, i);
  const double surface_v0 = CELL_VOLUME(kt, i);
  MAC(kb, i, 1) = MACROPHYTE_DENSITY(1) / 3.0;
  MAC(kt, i, 1) = MACROPHYTE_DENSITY(1) / 4.0;
  MACROPHYTE_GEOMETRY();
  EXPECT_NEAR(WATER_VOLUME_FRACTION(kb, i), 2.0 / 3.0, 1e-15);
  EXPECT_NEAR(BATHYMETRY_WIDTH(kb, i), 2.0 / 3.0 * 10.0, 1e-12 * 10.0);
  const double plants = MACROPHYTE_PLANT_VOLUME(kb, i, 1);
  EXPECT_NEAR(plants, v0 / 3.0, 1e-12 * v0);
  EXPECT_NEAR(CELL_VOLUME(kb, i), v0 - plants, 1e-12 * v0);
  // Every layer of the surface cell takes the surface fraction.
  EXPECT_NEAR(WATER_VOLUME_FRACTION(kt, i), 0.75, 1e-15);
  for (int k = KTI(i); k <= kt; ++k) EXPECT_NEAR(BATHYMETRY_WIDTH(k, i), 0.75 * BASE_WIDTH(k, i), 1e-12 * BASE_WIDTH(k, i));
  EXPECT_NEAR(CELL_VOLUME(kt, i), 0.75 * surface_v0, 1e-12 * surface_v0);
  // The boundary segments follow their neighbour; the plant-free widths stay.
  EXPECT_EQ(BATHYMETRY_WIDTH(kb, 3), BATHYMETRY_WIDTH(kb, 2));
  EXPECT_EQ(BASE_WIDTH(kb, i), 10.0);
  // A later pass starts again from the plant-free widths.
  NIT = 3;
  MACROPHYTE_GEOMETRY();
  EXPECT_NEAR(BATHYMETRY_WIDTH(kb, i), 2.0 / 3.0 * 10.0, 1e-12 * 10.0);
}

TEST(MacrophyteGeometry, PlantsLargerThanTheirCellAreBoundedWithOneWarning) {
  ScratchDir dir;
  PlantGrid grid;
  NIT = 0;
  JDAY = 12.5;
  const int i = 2, kt = KT, kb = KBOT(i);
  MAC(kb, i, 1) = 2.0 * MACROPHYTE_DENSITY(1);  // twice the cell
  MAC(kt, i, 1) = -MACROPHYTE_DENSITY(1);       // a surface cell that went negative
  MACROPHYTE_GEOMETRY();
  MACROPHYTE_GEOMETRY();
  EXPECT_EQ(WATER_VOLUME_FRACTION(kb, i), 0.05);
  EXPECT_EQ(WATER_VOLUME_FRACTION(kt, i), 1.0);
  EXPECT_NEAR(BATHYMETRY_WIDTH(kb, i), 0.5, 1e-15);
  EXPECT_EQ(BATHYMETRY_WIDTH(kt, i), BASE_WIDTH(kt, i));
  for (int k = 1; k <= NLAYERS; ++k) EXPECT_TRUE(std::isfinite(CELL_VOLUME(k, i)) && CELL_VOLUME(k, i) >= 0.0);
  units::close_all();
  const std::string warnings = read_file("tv.wrn");
  EXPECT_EQ(warnings,
            "Macrophyte volume: the water fraction  0.20000E+01 of segment 2, layer 3 is kept within 0.05 to 1 at "
            "Julian day = 12.500 (no further such warning in this run)\n");
}

// A segment that the grid changes activate after the first step holds no
// plant-free volume yet: it gets the first step's rule, and finite widths.
TEST(MacrophyteGeometry, SegmentAddedLaterGetsItsPlantFreeVolume) {
  PlantGrid grid;
  NIT = 40;
  const int i = 2, kt = KT, kb = KBOT(i);
  MAC(kb, i, 1) = MACROPHYTE_DENSITY(1) / 3.0;
  MACROPHYTE_GEOMETRY();
  EXPECT_EQ(MACROPHYTE_CELL_VOLUME(kb, i), 10.0 * 1.0 * 1000.0);
  EXPECT_NEAR(MACROPHYTE_CELL_VOLUME(kt, i), 24000.0, 1e-9);
  EXPECT_NEAR(WATER_VOLUME_FRACTION(kb, i), 2.0 / 3.0, 1e-15);
  // Kept afterwards, as first computed.
  MACROPHYTE_CELL_VOLUME(kb, i) = 5000.0;
  MACROPHYTE_GEOMETRY();
  EXPECT_EQ(MACROPHYTE_CELL_VOLUME(kb, i), 5000.0);
}

}  // namespace
}  // namespace tv
