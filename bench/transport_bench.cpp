// Speed of the scalar transport: one waterbody with one branch of 200
// segments of 500 m x 50 layers of 0.5 m, 200 m wide, the limited scheme
// (ULTIMATE), a prescribed steady overturning flow (a closed stream function,
// so U and W are both nonzero and satisfy continuity), D = 1 m^2/s along the
// branch, 1e-4 m^2/s across the layers, implicit weight 0.55, DLT = 600 s.
// Each step computes the two coefficient operations once and then, for each of
// N fields, the two flux operations and the explicit update (the fields go to
// and fro between two levels, so that nothing is copied). The arrays are set
// in code as the initialisation leaves them.
// Prints active cell-steps per second per field on one thread, on all cores
// and on the thread count given, the speed-up, the heap allocations made
// during the timed steps, and whether the fields after the last step are the
// same bits on every thread count.
// Then the whole temperature step on the same grid, heat exchange off: a
// steady prescribed flow of 40 m^3/s in at the upstream end, a tributary of
// 20 m^3/s into segment 101 spread over the column and an outlet of 60 m^3/s
// over the last segment's layers, carried by a uniform velocity on top of
// the overturning, with the flow heat terms, the transport and the implicit
// vertical solve of every column; printed as active cell-steps per second
// with the same columns.
// Last the transport pass of the constituent step after that temperature
// step, for ten state variables: every variable of the branch on one team
// (the constituent step's form), and one variable at a time with a team of
// its own (CONSTITUENT_TRANSPORT in a loop), printed as active cell-steps
// per second per variable; both must give the same bits on every thread
// count.
//
//   transport_bench [timed steps [threads]]
#include <omp.h>

#include <atomic>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <new>
#include <vector>

#include "common/model_arrays.h"
#include "common/named_views.h"
#include "common/option_flags.h"
#include "common/run_scalars.h"
#include "common/run_state.h"
#include "driver/end_of_step_update.h"
#include "heat/temperature_step.h"
#include "kinetics/constituent_step.h"
#include "kinetics/constituent_transport.h"
#include "setup/grid_fixture.h"
#include "structures/sources_sinks.h"
#include "transport/transport.h"
#include "allocation_counter.h"

// Every heap allocation of the program is counted while `counting` is set.
using tv::bench::allocations;
using tv::bench::counting;

namespace {

using namespace tv;

constexpr int SEGMENTS = 200, WATER_LAYERS = 50;
constexpr double DX = 500.0, DZ = 0.5, WIDTH = 200.0;
constexpr int WARM_UP = 5;
constexpr int VARIABLES = 10;

// Layer 1 above the water, layers 2..51 water, layer 52 under the floor;
// segments 1 and 202 are the branch's boundary segments.
testing::DimensionTuple dimensions() {
  testing::DimensionTuple d;
  d.waterbodies = d.branches = 1;
  d.segments = SEGMENTS + 2;
  d.layers = WATER_LAYERS + 2;
  d.tributaries = 1;
  d.generic = VARIABLES;
  return d;
}

void set_case() {
  testing::waterbody(1, 1, 1, 0.0, 1);
  testing::branch(1, 2, SEGMENTS + 1);
  CUS(1) = 2;
  WATERBODY_SURFACE_LAYER(1) = 2;
  ULTIMATE(1) = true;
  VERTICAL_IMPLICIT_WEIGHT(1) = 0.55;
  DLT = 600.0;
  for (int k = 1; k <= NLAYERS; ++k) LAYER_HEIGHT(k, 1) = DZ;
  // Stream function at the cell corners, zero on the branch's ends, the
  // surface and the bed: U = dpsi/dz, W = -dpsi/dx, so that every cell's net
  // face flow is zero.
  const double a = 1.6, pi = 3.14159265359;
  auto psi = [&](int k, int i) {
    if (k < 1 || k > WATER_LAYERS + 1 || i < 1 || i > SEGMENTS + 1) return 0.0;
    return a * std::sin(pi * (i - 1) / SEGMENTS) * std::sin(pi * (k - 1) / WATER_LAYERS);
  };
  for (int i = 1; i <= NSEGMENTS; ++i) {
    SEGMENT_LENGTH(i) = DX;
    SEGMENT_CENTRE_SPACING(i) = DX;
    KBOT(i) = NLAYERS - 1;
    for (int k = 1; k <= NLAYERS; ++k) {
      H1(k, i) = H2(k, i) = DZ;
      CELL_AREA(k, i) = CELL_AREA_NEW(k, i) = DZ * WIDTH;
      BHR(k, i) = FACE_AREA(k, i) = DZ * WIDTH;
      LAYER_BOTTOM_WIDTH(k, i) = WIDTH;
      LAYER_CENTRE_DISTANCE(k, i) = LAYER_CENTRE_DISTANCE_NEW(k, i) = DZ;
      U(k, i) = (psi(k, i) - psi(k - 1, i)) / DZ;
      W(k, i) = -(psi(k, i) - psi(k, i - 1)) / DX;
      HORIZONTAL_DIFFUSIVITY(k, i) = 1.0;
      TRANSPORT_VERTICAL_DIFFUSIVITY(k, i) = 1e-4;
    }
  }
  JW = 1;
  TRANSPORT();
  ultimate_vertical_weight_rows(1, 2, NLAYERS - 1);
  JW = 1;
  KT = 2;
  BRANCH_INDEX = 1;
  CURRENT_UPSTREAM_SEGMENT = CUS(1);
  CURRENT_DOWNSTREAM_SEGMENT = BRANCH_DOWN_SEGMENT(1);
}

// Two levels per field, the source and kinetic views (zero).
struct Fields {
  std::vector<Array<Real, 2>> level[2];
  Array<Real, 2> source{"source"}, kinetic{"kinetic"};
  explicit Fields(int n) {
    for (auto& l : level) {
      l = std::vector<Array<Real, 2>>(static_cast<std::size_t>(n));
      for (auto& f : l) f.allocate(NLAYERS, NSEGMENTS);
    }
    source.allocate(NLAYERS, NSEGMENTS);
    kinetic.allocate(NLAYERS, NSEGMENTS);
  }
  // A warm surface over a cold bed, with a different tilt in every field.
  void start() {
    for (std::size_t f = 0; f < level[0].size(); ++f)
      for (int i = 1; i <= NSEGMENTS; ++i)
        for (int k = 1; k <= NLAYERS; ++k) {
          level[0][f](k, i) = 20.0 - 0.2 * k + 0.01 * static_cast<double>(f + 1) * i;
          level[1][f](k, i) = level[0][f](k, i);
        }
  }
};

// One step: the coefficients once, then every field.
void step(Fields& fs, int n) {
  std::vector<Array<Real, 2>>& from = fs.level[n % 2];
  std::vector<Array<Real, 2>>& to = fs.level[(n + 1) % 2];
  aim_transport_field(TRANSPORT_OLD_FIELD, from[0]);
  TRANSPORT_HORIZONTAL_COEFFICIENTS();
  TRANSPORT_VERTICAL_COEFFICIENTS();
  for (std::size_t f = 0; f < from.size(); ++f) {
    aim_transport_field(TRANSPORT_OLD_FIELD, from[f]);
    TRANSPORT_HORIZONTAL_FLUXES();
    TRANSPORT_VERTICAL_FLUXES();
    aim_transport_field(TRANSPORT_NEW_FIELD, to[f]);
    aim_transport_field(TRANSPORT_BOUNDARY_SOURCE, fs.source);
    aim_transport_field(TRANSPORT_KINETIC_SOURCE, fs.kinetic);
    TRANSPORT_EXPLICIT_UPDATE();
  }
}

struct Timing {
  double rate;  // active cell-steps per second per field
  long allocations;
  std::vector<double> result;
};

Timing run(int threads, int nfields, int timed) {
  omp_set_num_threads(threads);
  Fields fs(nfields);
  fs.start();
  for (int n = 0; n < WARM_UP; ++n) step(fs, n);
  allocations = 0;
  counting = true;
  const auto t0 = std::chrono::steady_clock::now();
  for (int n = WARM_UP; n < WARM_UP + timed; ++n) step(fs, n);
  const auto t1 = std::chrono::steady_clock::now();
  counting = false;
  const double seconds = std::chrono::duration<double>(t1 - t0).count();
  const double cells = static_cast<double>(SEGMENTS) * WATER_LAYERS;
  Timing t{cells * timed * nfields / seconds, allocations.load(), {}};
  for (auto& f : fs.level[(WARM_UP + timed) % 2]) t.result.insert(t.result.end(), f.begin(), f.end());
  return t;
}

// The flows and sources of the temperature step on the grid of set_case():
// the through-flow rides on the overturning, so that every cell still keeps
// its volume.
constexpr double INFLOW = 40.0, TRIBUTARY = 20.0;
constexpr int TRIBUTARY_SEGMENT = SEGMENTS / 2 + 1;

void set_temperature_case() {
  HEAT_EXCHANGE_OFF(1) = true;
  TRIBUTARIES_PRESENT = true;
  NTRIBUTARIES_IN_STEP = 1;
  NWITHDRAWALS_IN_STEP = 0;
  TRIBUTARY_BRANCH(1) = 1;
  ITR(1) = TRIBUTARY_SEGMENT;
  TRIBUTARY_TOP_LAYER(1) = 2;
  TRIBUTARY_BOTTOM_LAYER(1) = WATER_LAYERS + 1;
  QTR(1) = TRIBUTARY;
  TTR(1) = 25.0;
  QIN(1) = INFLOW;
  TIN(1) = 15.0;
  const double area = WIDTH * DZ * WATER_LAYERS;
  for (int k = 2; k <= WATER_LAYERS + 1; ++k) {
    TRIBUTARY_LAYER_FRACTION(k, 1) = 1.0 / WATER_LAYERS;
    BRANCH_INFLOW_LAYER_FRACTION(k, 1) = 1.0 / WATER_LAYERS;
    QOUT(k, 1) = (INFLOW + TRIBUTARY) / WATER_LAYERS;
    for (int i = 2; i <= SEGMENTS; ++i) {
      U(k, i) += (i < TRIBUTARY_SEGMENT ? INFLOW : INFLOW + TRIBUTARY) / area;
      VERTICAL_MIXING_DIFFUSIVITY(k, i) = 1e-4;
    }
  }
}

struct StepTiming {
  double rate;  // active cell-steps per second
  long allocations;
  std::vector<double> result;
};

StepTiming run_temperature(int threads, int timed) {
  omp_set_num_threads(threads);
  for (int i = 1; i <= NSEGMENTS; ++i)
    for (int k = 1; k <= NLAYERS; ++k) {
      T2(k, i) = T1(k, i) = 20.0 - 0.2 * k + 0.01 * i;
      HEAT_SOURCE(k, i) = 0.0;
    }
  // The new level becomes the old one and the sources are cleared, as the
  // end-of-step update does; not timed.
  auto advance = [] {
    for (int i = 1; i <= NSEGMENTS; ++i)
      for (int k = 1; k <= NLAYERS; ++k) {
        T2(k, i) = T1(k, i);
        HEAT_SOURCE(k, i) = 0.0;
      }
  };
  for (int n = 0; n < WARM_UP; ++n) {
    TEMPERATURE_STEP();
    advance();
  }
  allocations = 0;
  double seconds = 0.0;
  long made = 0;
  for (int n = 0; n < timed; ++n) {
    counting = true;
    const auto t0 = std::chrono::steady_clock::now();
    TEMPERATURE_STEP();
    const auto t1 = std::chrono::steady_clock::now();
    counting = false;
    made = allocations.load();
    seconds += std::chrono::duration<double>(t1 - t0).count();
    advance();
  }
  const double cells = static_cast<double>(SEGMENTS) * WATER_LAYERS;
  return StepTiming{cells * timed / seconds, made, std::vector<double>(T1.begin(), T1.end())};
}

// The transport pass of VARIABLES state variables, with the rows and their
// elimination that the last temperature step left; the start-of-step fields
// stay as they are, so that every step does the same work.
void set_constituent_case() {
  CONSTITUENTS_ON = true;
  NACTIVE_CONSTITUENTS = VARIABLES;
  for (int n = 1; n <= VARIABLES; ++n) {
    const int v = GENERIC_FIRST_INDEX + n - 1;
    ACTIVE_CONSTITUENT_LIST(n) = v;
    for (int i = 1; i <= NSEGMENTS; ++i)
      for (int k = 1; k <= NLAYERS; ++k) CONSTITUENT_CONCENTRATION_OLD(k, i, v) = 5.0 - 0.05 * k + 0.002 * n * i;
  }
}

StepTiming run_constituents(int threads, int timed, bool one_team) {
  omp_set_num_threads(threads);
  auto pass = [one_team] {
    if (one_team) {
      TRANSPORT_ALL_CONSTITUENTS();
      return;
    }
    for (int n = 1; n <= NACTIVE_CONSTITUENTS; ++n) {
      ACTIVE_CONSTITUENT_POSITION = n;
      CONSTITUENT_INDEX = ACTIVE_CONSTITUENT_LIST(n);
      CONSTITUENT_TRANSPORT();
    }
  };
  for (int n = 0; n < WARM_UP; ++n) pass();
  allocations = 0;
  counting = true;
  const auto t0 = std::chrono::steady_clock::now();
  for (int n = 0; n < timed; ++n) pass();
  const auto t1 = std::chrono::steady_clock::now();
  counting = false;
  const double seconds = std::chrono::duration<double>(t1 - t0).count();
  const double cells = static_cast<double>(SEGMENTS) * WATER_LAYERS;
  return StepTiming{cells * timed * VARIABLES / seconds, allocations.load(),
                    std::vector<double>(CONSTITUENT_CONCENTRATION_NEW.begin(), CONSTITUENT_CONCENTRATION_NEW.end())};
}

bool same_bits(const std::vector<double>& a, const std::vector<double>& b) {
  return a.size() == b.size() && std::memcmp(a.data(), b.data(), a.size() * sizeof(double)) == 0;
}

}  // namespace

int main(int argc, char** argv) {
  const int timed = argc > 1 ? std::max(1, std::atoi(argv[1])) : 200;
  const int cores = omp_get_num_procs();
  std::vector<int> teams = {1, cores};
  if (argc > 2) teams.push_back(std::max(1, std::atoi(argv[2])));

  int status = 0;
  {
    testing::ModelArrays arrays(dimensions());
    set_case();
    std::printf("transport: %d segments x %d layers, ULTIMATE, %d timed steps after %d, %d cores\n", SEGMENTS,
                WATER_LAYERS, timed, WARM_UP, cores);
    std::printf("%7s %8s %28s %9s %17s %10s\n", "fields", "threads", "active cell-steps / s / field", "speed-up",
                "heap allocations", "same bits");
    for (int nfields : {1, 10}) {
      Timing one{};
      for (int threads : teams) {
        const Timing t = run(threads, nfields, timed);
        if (threads == 1 && one.result.empty()) one = t;
        const bool same = same_bits(t.result, one.result);
        if (!same) status = 1;
        std::printf("%7d %8d %28.4e %9.2f %17ld %10s\n", nfields, threads, t.rate, t.rate / one.rate, t.allocations,
                    same ? "yes" : "NO");
      }
    }
    set_temperature_case();
    std::printf("\ntemperature step: the same grid, heat exchange off, inflow, tributary and outlet\n");
    std::printf("%8s %28s %9s %17s %10s\n", "threads", "active cell-steps / s", "speed-up", "heap allocations",
                "same bits");
    StepTiming one{};
    for (int threads : teams) {
      const StepTiming t = run_temperature(threads, timed);
      if (threads == 1 && one.result.empty()) one = t;
      const bool same = same_bits(t.result, one.result);
      if (!same || t.allocations != 0) status = 1;
      std::printf("%8d %28.4e %9.2f %17ld %10s\n", threads, t.rate, t.rate / one.rate, t.allocations,
                  same ? "yes" : "NO");
    }
    set_constituent_case();
    std::printf("\nconstituent transport pass: %d state variables after that temperature step\n", VARIABLES);
    std::printf("%-34s %8s %28s %9s %17s %10s\n", "form", "threads", "active cell-steps / s / variable",
                "speed-up", "heap allocations", "same bits");
    StepTiming first{};
    for (bool one_team : {true, false}) {
      StepTiming base{};
      for (int threads : teams) {
        const StepTiming t = run_constituents(threads, timed, one_team);
        if (threads == 1 && base.result.empty()) base = t;
        if (first.result.empty()) first = t;
        const bool same = same_bits(t.result, first.result);
        if (!same || t.allocations != 0) status = 1;
        std::printf("%-34s %8d %28.4e %9.2f %17ld %10s\n",
                    one_team ? "all variables on one team" : "one team per variable", threads, t.rate,
                    t.rate / base.rate, t.allocations, same ? "yes" : "NO");
      }
    }
    for (Array<Real, 2>* a :
         {&TRANSPORT_OLD_FIELD, &TRANSPORT_NEW_FIELD, &TRANSPORT_BOUNDARY_SOURCE, &TRANSPORT_KINETIC_SOURCE})
      a->release();
  }
  return status;
}
