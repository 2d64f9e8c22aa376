// Speed of the plant operations of one kinetics pass: one waterbody with one
// branch of 200 segments of 500 m x 30 layers of 1 m, V-shaped (the widths
// narrow by 2 m a layer from 80 m, so that every layer holds a plant column),
// one macrophyte group rooted on every strip at 20 g/m^3, lit and growing.
// One pass is the macrophyte pass of the rates, MACROPHYTE_KINETICS and
// MACROPHYTE_GEOMETRY; then a million MACROPHYTE_FRICTION calls on the cells
// of the branch in turn. Prints passes per second, column-cell passes per
// second, friction calls per second and the heap allocations of the timed
// parts.
//
//   plants_bench [timed passes]
#include <atomic>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <new>
#include <vector>

#include "common/model_arrays.h"
#include "common/named_views.h"
#include "common/option_flags.h"
#include "common/run_state.h"
#include "kinetics/kinetics.h"
#include "kinetics/kinetics_work.h"
#include "kinetics/macrophyte_friction.h"
#include "kinetics/macrophyte_geometry.h"
#include "kinetics/macrophyte_kinetics.h"
#include "kinetics/macrophyte_pass.h"
#include "setup/grid_fixture.h"
#include "setup/initial_conditions.h"
#include "setup/initial_geometry.h"
#include "allocation_counter.h"

// Every heap allocation of the program is counted while `counting` is set.
using tv::bench::allocations;
using tv::bench::counting;

namespace {

using namespace tv;

constexpr int SEGMENTS = 200, WATER_LAYERS = 30;
constexpr int WARM_UP = 3;

testing::DimensionTuple dimensions() {
  testing::DimensionTuple d;
  d.waterbodies = d.branches = 1;
  d.segments = SEGMENTS + 2;
  d.layers = WATER_LAYERS + 2;
  d.datesmax = 1;
  d.macrophyte = 1;
  return d;
}

void set_case() {
  testing::waterbody(1, 1, 1, 0.0, 1);
  testing::branch(1, 2, SEGMENTS + 1);
  std::vector<double> heights(static_cast<std::size_t>(NLAYERS), 1.0);
  testing::layer_heights(1, heights);
  std::vector<double> widths(static_cast<std::size_t>(NLAYERS), 0.0);
  for (int k = 2; k <= WATER_LAYERS + 1; ++k) widths[static_cast<std::size_t>(k - 1)] = 80.0 - 2.0 * (k - 2);
  for (int i = 1; i <= NSEGMENTS; ++i) testing::segment(i, 500.0, WATER_LAYERS - 0.5, widths);
  testing::finish_bathymetry();
  INITIAL_GEOMETRY();
  INITIAL_BASE_WIDTHS();
  MACROPHYTE_GROUP_ON(1, 1) = true;
  MACROPHYTES_ON = true;
  MACROPHYTE_DENSITY(1) = 1.0e5;
  MACROPHYTE_FRONTAL_DIVISOR(1) = MACROPHYTE_FRONTAL_FACTOR(1) = MACROPHYTE_DRAG_COEFFICIENT(1) = 1.0;
  MACROPHYTE_GROWTH_RATE(1) = 0.3 / 86400.0;
  MACROPHYTE_RESPIRATION_RATE(1) = 0.05 / 86400.0;
  MACROPHYTE_MORTALITY_RATE(1) = 0.02 / 86400.0;
  MACROPHYTE_LIGHT_SATURATION(1) = 50.0;
  MACROPHYTE_P_HALF_SATURATION(1) = MACROPHYTE_N_HALF_SATURATION(1) = 0.01;
  MACROPHYTE_C_HALF_SATURATION(1) = 0.1;
  MACROPHYTE_MAX_CONCENTRATION(1) = MACROPHYTE_SPREAD_CONCENTRATION(1) = 200.0;
  SRON(1) = 300.0;
  MACROPHYTE_CARBON_LIMIT.fill(1.0);
  const int kt = WATERBODY_SURFACE_LAYER(1);
  for (int i = 2; i <= SEGMENTS + 1; ++i) {
    SHADE(i) = 1.0;
    MACROPHYTE_COLUMN_AT_SURFACE(i) = true;
    for (int k = kt; k <= KBOT(i); ++k) {
      PO4_CONCENTRATION(k, i) = 0.02;
      NH4_CONCENTRATION(k, i) = 0.1;
      CO2(k, i) = 1.0;
      OXIC_SWITCH(k, i) = 1.0;
      MACROPHYTE_TEMP_FACTOR(k, i, 1) = MACROPHYTE_TEMP_RISE_FACTOR(k, i, 1) = MACROPHYTE_TEMP_FALL_FACTOR(k, i, 1) = 1.0;
      for (int j = 1; j <= NLAYERS; ++j) COLUMN_LIGHT_EXTINCTION(j, k, i) = 0.3;
    }
    // Each column starts in its own bottom cell.
    for (int j = KTI(i); j <= KBOT(i); ++j) {
      const int k = std::max(j, kt);
      const double h = k == kt ? ELWS(i) - LAYER_TOP_ELEVATION(kt + 1, i) : H2(k, i);
      MACROPHYTE_COLUMN_CONCENTRATION(j, k, i, 1) = 20.0;
      MACROPHYTE_COLUMN_MASS(j, k, i, 1) = 20.0 * CELL_BOTTOM_WIDTH(j, i) * h * SEGMENT_LENGTH(i);
    }
  }
  NIT = 0;
  DLT = 60.0;
  JW = 1;
  KT = kt;
  BRANCH_INDEX = 1;
}

void pass() {
  JW = 1;
  KT = WATERBODY_SURFACE_LAYER(1);
  BRANCH_INDEX = 1;
  CURRENT_UPSTREAM_SEGMENT = CUS(1);
  CURRENT_DOWNSTREAM_SEGMENT = BRANCH_DOWN_SEGMENT(1);
  MACROPHYTE_KINETICS(1);
  MACROPHYTE_PASS();
  MACROPHYTE_GEOMETRY();
  NIT = NIT + 1;
}

}  // namespace

int main(int argc, char** argv) {
  const int timed = argc > 1 ? std::max(1, std::atoi(argv[1])) : 50;
  testing::ModelArrays arrays(dimensions());
  ALLOCATE_KINETICS_ARRAYS();
  const bool own = !MACROPHYTE_COLUMN_LIGHT.allocated();
  if (own) MACROPHYTE_COLUMN_LIGHT.allocate(NLAYERS, NSEGMENTS);
  set_case();
  for (int n = 0; n < WARM_UP; ++n) pass();

  allocations = 0;
  counting = true;
  const auto t0 = std::chrono::steady_clock::now();
  for (int n = 0; n < timed; ++n) pass();
  const auto t1 = std::chrono::steady_clock::now();
  counting = false;
  const long pass_allocations = allocations.load();
  const double seconds = std::chrono::duration<double>(t1 - t0).count();
  long column_cells = 0;
  for (int i = CUS(1); i <= BRANCH_DOWN_SEGMENT(1); ++i)
    for (int k = KT; k <= KBOT(i); ++k) column_cells += KBOT(i) - (k == KT ? KTI(i) : k) + 1;

  // A million friction calls over the cells of the branch.
  constexpr long CALLS = 1000000;
  double sum = 0.0;
  allocations = 0;
  counting = true;
  const auto f0 = std::chrono::steady_clock::now();
  long n = 0;
  while (n < CALLS)
    for (int i = CUS(1); i <= BRANCH_DOWN_SEGMENT(1) && n < CALLS; ++i)
      for (int k = KT; k <= KBOT(i) && n < CALLS; ++k, ++n) {
        double ne = 0.0;
        MACROPHYTE_FRICTION(0.8, 0.03, ne, k, i);
        sum += ne;
      }
  const auto f1 = std::chrono::steady_clock::now();
  counting = false;
  const double fseconds = std::chrono::duration<double>(f1 - f0).count();

  std::printf("plants: %d segments x %d layers, one macrophyte group, %ld column cells, %d timed passes after %d\n",
              SEGMENTS, WATER_LAYERS, column_cells, timed, WARM_UP);
  std::printf("kinetics pass (macrophyte pass + MACROPHYTE_KINETICS + MACROPHYTE_GEOMETRY): %.4e passes/s, "
              "%.4e column-cell passes/s, %ld heap allocations\n",
              timed / seconds, static_cast<double>(column_cells) * timed / seconds, pass_allocations);
  std::printf("MACROPHYTE_FRICTION: %ld calls in %.4f s, %.4e calls/s, %ld heap allocations (mean n_eff %.6f)\n",
              CALLS, fseconds, static_cast<double>(CALLS) / fseconds, allocations.load(),
              sum / static_cast<double>(CALLS));
  if (own) MACROPHYTE_COLUMN_LIGHT.release();
  RELEASE_KINETICS_ARRAYS();
  MACROPHYTES_ON = false;
  return 0;
}
