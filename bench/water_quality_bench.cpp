// Speed of the water-quality kinetics: one waterbody with one branch of 200
// segments x 50 layers (1 m thick, 100 m wide, 500 m long), one group of each
// kind (algae, epiphyton, macrophytes, zooplankton, CBOD), every state
// variable of the oxygen, nutrient, organic-matter and CBOD operations on.
// Each timed pass runs the algal pass of the kinetic rates and the kinetic
// operation of every one of those 20 state variables over every cell, as the
// constituent step dispatches them. The arrays are set in code as the
// initialisation and the cell pass of the rates would leave them.
// Prints cell-constituent updates per second on one thread and on all cores,
// the heap allocations made during the timed passes and whether the terms
// after the last pass are the same bits on every thread count.
//
//   kinetics_bench [timed passes]
#include <omp.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <new>
#include <vector>

#include "kinetics/algae_kinetics.h"
#include "kinetics/algal_pass.h"
#include "kinetics/ammonium_kinetics.h"
#include "kinetics/cbod_kinetics.h"
#include "kinetics/cbod_n_kinetics.h"
#include "kinetics/cbod_p_kinetics.h"
#include "kinetics/dissolved_oxygen_kinetics.h"
#include "kinetics/labile_dom_kinetics.h"
#include "kinetics/labile_dom_n_kinetics.h"
#include "kinetics/labile_dom_p_kinetics.h"
#include "kinetics/labile_pom_kinetics.h"
#include "kinetics/labile_pom_n_kinetics.h"
#include "kinetics/labile_pom_p_kinetics.h"
#include "kinetics/nitrate_kinetics.h"
#include "kinetics/phosphate_kinetics.h"
#include "kinetics/refractory_dom_kinetics.h"
#include "kinetics/refractory_dom_n_kinetics.h"
#include "kinetics/refractory_dom_p_kinetics.h"
#include "kinetics/refractory_pom_kinetics.h"
#include "kinetics/refractory_pom_n_kinetics.h"
#include "kinetics/refractory_pom_p_kinetics.h"
#include "kinetics/water_quality_box.h"

// Every heap allocation of the program is counted while `counting` is set.
namespace {
std::atomic<bool> counting{false};
std::atomic<long> allocations{0};

void* counted(std::size_t n) {
  if (counting.load(std::memory_order_relaxed)) allocations.fetch_add(1, std::memory_order_relaxed);
  if (void* p = std::malloc(n ? n : 1)) return p;
  throw std::bad_alloc();
}
void* counted_aligned(std::size_t n, std::align_val_t a) {
  if (counting.load(std::memory_order_relaxed)) allocations.fetch_add(1, std::memory_order_relaxed);
  const std::size_t al = static_cast<std::size_t>(a);
  if (void* p = std::aligned_alloc(al, (n + al - 1) / al * al)) return p;
  throw std::bad_alloc();
}
}  // namespace

void* operator new(std::size_t n) { return counted(n); }
void* operator new[](std::size_t n) { return counted(n); }
void* operator new(std::size_t n, const std::nothrow_t&) noexcept {
  try {
    return counted(n);
  } catch (...) {
    return nullptr;
  }
}
void* operator new[](std::size_t n, const std::nothrow_t&) noexcept {
  try {
    return counted(n);
  } catch (...) {
    return nullptr;
  }
}
void* operator new(std::size_t n, std::align_val_t a) { return counted_aligned(n, a); }
void* operator new[](std::size_t n, std::align_val_t a) { return counted_aligned(n, a); }
void operator delete(void* p) noexcept { std::free(p); }
void operator delete[](void* p) noexcept { std::free(p); }
void operator delete(void* p, std::size_t) noexcept { std::free(p); }
void operator delete[](void* p, std::size_t) noexcept { std::free(p); }
void operator delete(void* p, std::align_val_t) noexcept { std::free(p); }
void operator delete[](void* p, std::align_val_t) noexcept { std::free(p); }
void operator delete(void* p, std::size_t, std::align_val_t) noexcept { std::free(p); }
void operator delete[](void* p, std::size_t, std::align_val_t) noexcept { std::free(p); }

namespace {

using namespace tv;

constexpr int SEGMENTS = 200, WATER_LAYERS = 50, VARIABLES = 20;
constexpr int WARM_UP = 3;

void set_case(testing::WaterQualityBox& box) {
  EPIPHYTON_ON.fill(true);
  MACROPHYTE_GROUP_ON.fill(true);
  ZOOPLANKTON_ON = true;
  testing::WaterQualityBox::activate({PO4_INDEX, NH4_INDEX, NO3_INDEX, LDOM_INDEX, RDOM_INDEX, LPOM_INDEX, RPOM_INDEX,
                                       CBOD_INDEX(1), CBOD_P_INDEX(1), CBOD_N_INDEX(1), ALGAE_FIRST_INDEX, DO_INDEX,
                                       LDOM_P_INDEX, RDOM_P_INDEX, LPOM_P_INDEX, RPOM_P_INDEX, LDOM_N_INDEX,
                                       RDOM_N_INDEX, LPOM_N_INDEX, RPOM_N_INDEX});
  REAERATION_TYPE(1) = "    LAKE";
  REAERATION_EQUATION(1) = 3;
  SRON(1) = 300.0;
  SURFACE_ABSORBED_FRACTION(1) = 0.45;
  ALGAL_GROWTH_RATE(1) = 2.0 / 86400.0;
  ALGAL_P_HALF_SATURATION(1) = 0.003;
  ALGAL_N_HALF_SATURATION(1) = 0.014;
  ALGAL_LIGHT_SATURATION(1) = 75.0;
  ALGAL_NH4_PREFERENCE_OPTION(1) = 2;
  ALGAL_AMMONIUM_PREFERENCE_HALF_SATURATION(1) = 0.05;
  EPIPHYTON_N_HALF_SATURATION(1) = 0.014;
  EXT.fill(0.4);
  ICE_COVERED.fill(false);
  box.each_cell([](int k, int i) {
    const double f = 1.0 + 0.01 * k + 0.001 * i;
    for (int v = 1; v <= NCONSTITUENTS; ++v) CONSTITUENT_CONCENTRATION(k, i, v) = f;
    LDOM_P_RATIO(k, i) = RDOM_P_RATIO(k, i) = LPOM_P_RATIO(k, i) = RPOM_P_RATIO(k, i) = 0.005;
    LDOM_N_RATIO(k, i) = RDOM_N_RATIO(k, i) = LPOM_N_RATIO(k, i) = RPOM_N_RATIO(k, i) = 0.08;
    FLUX_LDOM_DECAY(k, i) = 1e-6 * f;
    CBOD_DECAY_RATE(k, i, 1) = 1e-6;
    WIND_SPEED_10M(i) = 4.0;
  });
}

void pass() {
  ALGAL_PASS();
  PHOSPHATE_KINETICS();
  AMMONIUM_KINETICS();
  NITRATE_KINETICS();
  LABILE_DOM_KINETICS();
  REFRACTORY_DOM_KINETICS();
  LABILE_POM_KINETICS();
  REFRACTORY_POM_KINETICS();
  CBOD_KINETICS(1);
  CBOD_P_KINETICS(1);
  CBOD_N_KINETICS(1);
  ALGAE_KINETICS(1);
  DISSOLVED_OXYGEN_KINETICS();
  LABILE_DOM_P_KINETICS();
  REFRACTORY_DOM_P_KINETICS();
  LABILE_POM_P_KINETICS();
  REFRACTORY_POM_P_KINETICS();
  LABILE_DOM_N_KINETICS();
  REFRACTORY_DOM_N_KINETICS();
  LABILE_POM_N_KINETICS();
  REFRACTORY_POM_N_KINETICS();
}

struct Timing {
  double rate;
  long allocations;
  std::vector<double> result;
};

Timing run(int threads, int timed) {
  omp_set_num_threads(threads);
  for (int n = 0; n < WARM_UP; ++n) pass();
  allocations = 0;
  counting = true;
  const auto t0 = std::chrono::steady_clock::now();
  for (int n = 0; n < timed; ++n) pass();
  const auto t1 = std::chrono::steady_clock::now();
  counting = false;
  const double seconds = std::chrono::duration<double>(t1 - t0).count();
  const double cells = static_cast<double>(SEGMENTS) * WATER_LAYERS;
  Timing t{cells * VARIABLES * timed / seconds, allocations.load(), {}};
  t.result.assign(KINETIC_SOURCE_SINK.data(), KINETIC_SOURCE_SINK.data() + KINETIC_SOURCE_SINK.size());
  return t;
}

}  // namespace

int main(int argc, char** argv) {
  const int timed = argc > 1 ? std::max(1, std::atoi(argv[1])) : 50;
  const int cores = omp_get_num_procs();
  int status = 0;
  {
    testing::WaterQualityBox box({.segments = SEGMENTS, .layers = WATER_LAYERS, .h = 1.0, .b = 100.0, .dx = 500.0,
                                  .algae = 1, .epiphyton = 1, .cbod = 1, .macrophytes = 1, .zooplankton = 1});
    set_case(box);
    std::printf("kinetics: %d segments x %d layers, %d state variables, %d timed passes after %d, %d cores\n",
                SEGMENTS, WATER_LAYERS, VARIABLES, timed, WARM_UP, cores);
    std::printf("%8s %34s %17s %10s\n", "threads", "cell-constituent updates / s", "heap allocations", "same bits");
    Timing one{};
    for (int threads : {1, cores}) {
      const Timing t = run(threads, timed);
      if (one.result.empty()) one = t;
      const bool same = t.result.size() == one.result.size() &&
                        std::memcmp(t.result.data(), one.result.data(), t.result.size() * sizeof(double)) == 0;
      if (!same || t.allocations != 0) status = 1;
      std::printf("%8d %34.4e %17ld %10s\n", threads, t.rate, t.allocations, same ? "yes" : "NO");
    }
  }
  return status;
}
