// Invariants of the initial geometry over random small grids: one waterbody of
// one to three branches joined downstream end to a segment of the branch
// before, level or sloped, rectangular or trapezoidal cells, random layer
// heights, lengths and widths narrowing with depth.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <optional>
#include <random>

#include "common/errors.h"
#include "grid_fixture.h"
#include "setup/initial_geometry.h"

namespace tv {
namespace {

using namespace tv::testing;

struct RandomGrid {
  int branches = 1;
  bool sloped = false;
  bool trapezoidal = false;
};

// Branch b has segments first(b)..first(b)+n-1 with a boundary segment at
// each end; branch b > 1 ends at an internal head at a segment of branch b-1.
void build(std::mt19937& rng, const RandomGrid& g) {
  std::uniform_real_distribution<double> u(0.0, 1.0);
  const int nl = NLAYERS;
  waterbody(1, 1, g.branches, 200.0, 1);
  int next = 2;
  for (int b = 1; b <= g.branches; ++b) {
    const int n = 2 + static_cast<int>(u(rng) * 3);
    const double slope = g.sloped ? 0.0005 + 0.001 * u(rng) : 0.0;
    int down_head = b == 1 ? -1 : BRANCH_UP_SEGMENT(b - 1) + static_cast<int>(u(rng) * 2);
    branch(b, next, next + n - 1, slope, 0, down_head);
    next += n + 2;
  }
  std::vector<double> h(static_cast<std::size_t>(nl));
  for (auto& x : h) x = 0.5 + 1.5 * u(rng);
  layer_heights(1, h);
  for (int i = 1; i <= NSEGMENTS; ++i) {
    std::vector<double> w(static_cast<std::size_t>(nl), 0.0);
    const int kb = 3 + static_cast<int>(u(rng) * (nl - 4));  // bottom layer 3..nl-1
    double width = 40.0 + 40.0 * u(rng);
    for (int k = 2; k <= kb; ++k) {
      w[static_cast<std::size_t>(k - 1)] = width;
      width *= 0.5 + 0.5 * u(rng);
    }
    segment(i, 200.0 + 800.0 * u(rng), 0.0, w);
  }
  TRAP(1) = g.trapezoidal;
  finish_bathymetry();
}

// A level water surface that every segment's grid can hold (faces taken from
// a first geometry of the same grid), sometimes above the top of layer 2 of
// the lowest segments.
double level_surface(double u, const std::vector<double>& deepest, const std::vector<double>& layer2) {
  const double lowest = *std::max_element(deepest.begin(), deepest.end());
  const double top = *std::max_element(layer2.begin(), layer2.end());
  return lowest + (top - lowest + 1.0) * u;
}

// The volume under the water surface of segment i with the widths of the
// cells as read: w(k) from the bottom face of the bottom layer up, layer 2's
// width above the top of layer 2.
double integrated_volume(int i) {
  const auto& e = LAYER_TOP_ELEVATION;
  const auto& w = BATHYMETRY_WIDTH;
  double area = 0.0;
  for (int k = 2; k <= KBOT(i); ++k) {
    const double top = k == 2 ? 1e30 : e(k, i);
    const double lo = e(k + 1, i);
    const double hi = std::min(top, ELWS(i));
    if (hi > lo) area += w(k, i) * (hi - lo);
  }
  return area * SEGMENT_LENGTH(i);
}

// The same with sloped walls: the width varies linearly between the faces
// (LAYER_BOTTOM_WIDTH) and the centres (BATHYMETRY_WIDTH) of the layers.
double integrated_trapezoid_area(int i, double lower, double upper) {
  const auto& e = LAYER_TOP_ELEVATION;
  struct Node {
    double z, w;
  };
  std::vector<Node> nodes;
  nodes.push_back({e(KBOT(i) + 1, i), LAYER_BOTTOM_WIDTH(KBOT(i), i)});
  for (int k = KBOT(i); k >= 2; --k) {
    nodes.push_back({0.5 * (e(k, i) + e(k + 1, i)), BATHYMETRY_WIDTH(k, i)});
    nodes.push_back({e(k, i), LAYER_BOTTOM_WIDTH(k - 1, i)});
  }
  nodes.push_back({1e30, LAYER_BOTTOM_WIDTH(1, i)});
  double area = 0.0;
  for (std::size_t n = 0; n + 1 < nodes.size(); ++n) {
    const Node a = nodes[n], b = nodes[n + 1];
    const double lo = std::max(a.z, lower), hi = std::min(b.z, upper);
    if (hi <= lo) continue;
    auto width_at = [&](double z) { return b.z > 1e29 ? a.w : a.w + (b.w - a.w) * (z - a.z) / (b.z - a.z); };
    area += 0.5 * (width_at(lo) + width_at(hi)) * (hi - lo);
  }
  return area;
}

void check_invariants(const RandomGrid& g) {
  const auto& e = LAYER_TOP_ELEVATION;
  const int nl = NLAYERS;
  const int kt = WATERBODY_SURFACE_LAYER(1);
  int active = 0;
  for (int b = 1; b <= g.branches; ++b) {
    const int f = BRANCH_UP_SEGMENT(b), l = BRANCH_DOWN_SEGMENT(b);
    const double cs = SLOPE_COSINE(b);
    for (int i = f - 1; i <= l + 1; ++i) {
      // Faces one layer height apart along the slope, identical everywhere
      // without slope.
      for (int k = 1; k <= nl - 1; ++k) {
        EXPECT_NEAR(e(k, i) - e(k + 1, i), LAYER_HEIGHT(k, 1) * cs, 1e-9) << "k " << k << " i " << i;
        if (!g.sloped) {
          EXPECT_EQ(e(k, i), e(k, 2)) << "k " << k << " i " << i;
        }
      }
      // The surface identity.
      EXPECT_NEAR(e(kt, i) - Z(i) * cs, ELWS(i), 1e-9) << "segment " << i;
      EXPECT_NEAR(H2(kt, i), LAYER_HEIGHT(kt, 1) - Z(i), 1e-12) << "segment " << i;
    }
    for (int i = f - 1; i <= l; ++i) EXPECT_EQ(FACE_BOTTOM_LAYER(i), std::min(KBOT(i), KBOT(i + 1))) << i;
    EXPECT_EQ(FACE_BOTTOM_LAYER(l + 1), FACE_BOTTOM_LAYER(l));
    double length = 0.0;
    for (int i = f; i <= l; ++i) length += SEGMENT_LENGTH(i);
    for (int i = f; i <= l; ++i)
      EXPECT_NEAR(DISTANCE_FROM_BRANCH_START(i, b) + DISTANCE_FROM_BRANCH_END(i, b), length + SEGMENT_LENGTH(i),
                  1e-9 * length);
    for (int i = CUS(b); i <= l; ++i) active += std::max(0, KBOT(i) - kt + 1);

    // The active volume of every segment whose column reaches the surface
    // layer is the volume under its water surface (level branches, where no
    // cell is thinned).
    if (g.sloped) continue;
    for (int i = CUS(b); i <= l; ++i) {
      if (KBOT(i) < kt) continue;
      double v = 0.0;
      for (int k = kt; k <= KBOT(i); ++k) v += CELL_VOLUME(k, i);
      double expected = integrated_volume(i);
      if (g.trapezoidal) {
        // The surface cell with sloped walls, the cells below it by width x height.
        expected = integrated_trapezoid_area(i, e(kt + 1, i), ELWS(i)) * SEGMENT_LENGTH(i);
        for (int k = kt + 1; k <= KBOT(i); ++k)
          expected += BATHYMETRY_WIDTH(k, i) * LAYER_HEIGHT(k, 1) * SEGMENT_LENGTH(i);
      }
      EXPECT_NEAR(v, expected, 1e-9 * expected) << "segment " << i;
    }
  }
  EXPECT_EQ(NACTIVE_CELLS, active);
}

TEST(GeometryInvariants, HoldOnRandomSmallGrids) {
  std::mt19937 rng(20240611);
  std::uniform_real_distribution<double> u(0.0, 1.0);
  for (int trial = 0; trial < 60; ++trial) {
    SCOPED_TRACE("trial " + std::to_string(trial));
    RandomGrid g;
    g.branches = 1 + trial % 3;
    g.sloped = (trial / 3) % 2 == 1;
    g.trapezoidal = (trial / 6) % 2 == 1;
    DimensionTuple d;
    d.waterbodies = 1;
    d.branches = g.branches;
    d.segments = 4 * (g.branches + 2) + 2 * g.branches + 2;
    d.layers = 6 + static_cast<int>(u(rng) * 5);
    d.datesmax = 1;
    const std::mt19937 grid_seed = rng;
    rng.discard(1000);

    // The faces, under a surface far above the grid.
    std::vector<double> deepest, layer2;
    {
      ModelArrays arrays(d);
      std::mt19937 r = grid_seed;
      build(r, g);
      ELWS.fill(1.0e4);
      INITIAL_GEOMETRY();
      for (int b = 1; b <= g.branches; ++b)
        for (int i = BRANCH_UP_SEGMENT(b) - 1; i <= BRANCH_DOWN_SEGMENT(b) + 1; ++i) {
          deepest.push_back(LAYER_TOP_ELEVATION(NLAYERS - 1, i));
          layer2.push_back(LAYER_TOP_ELEVATION(2, i));
        }
    }
    std::optional<ModelArrays> arrays(std::in_place, d);
    std::mt19937 r = grid_seed;
    build(r, g);
    ELWS.fill(level_surface(u(rng), deepest, layer2));
    try {
      INITIAL_GEOMETRY();
    } catch (const InputError& e) {
      // A level branch whose last segment lies above the surface layer has
      // no active part and is refused; the grid is checked under a surface
      // above every segment's layer 2 instead.
      EXPECT_EQ(e.name(), "BRANCH_MIN_LAYERS");
      EXPECT_FALSE(g.sloped);
      bool dry = false;
      for (int b = 1; b <= g.branches; ++b) dry = dry || KBOT(BRANCH_DOWN_SEGMENT(b)) < WATERBODY_SURFACE_LAYER(1);
      EXPECT_TRUE(dry);
      arrays.reset();
      arrays.emplace(d);
      std::mt19937 again = grid_seed;
      build(again, g);
      ELWS.fill(level_surface(1.0, deepest, layer2));
      INITIAL_GEOMETRY();
      check_invariants(g);
      continue;
    }
    check_invariants(g);
  }
}

}  // namespace
}  // namespace tv
