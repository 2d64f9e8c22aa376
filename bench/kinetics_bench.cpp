// Speed of the kinetics unit's cell pass: KINETIC_RATES over one branch of
// 200 segments with 50 water layers, one group of each kind active (solids,
// generic, CBOD, algae, epiphyton, macrophytes) and two zooplankton groups
// that graze the algae, organic matter and each other, after the temperature
// multipliers of the same state. Timed on one thread and on every
// core; prints the active cells processed per second for both, the speed-up,
// the core count and the heap allocations made during the timed passes
// (operator new, and the C library's allocation calls, the OpenMP runtime's
// included).
//
//   kinetics_bench [timed passes] [threads of the second run, default every core]
#include <omp.h>

#include <atomic>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <new>
#include <random>

#include "kinetics/kinetics_fixture.h"
#include "allocation_counter.h"

// Every heap allocation of the program is counted while `counting` is set.
using tv::bench::allocations;
using tv::bench::counting;
using tv::bench::mallocs;

namespace {

using namespace tv;

// A varied state of every input the pass reads.
void varied_state() {
  std::mt19937_64 rng(11);
  std::uniform_real_distribution<double> r(0.0, 1.0);
  DO_LIMIT = 0.2;
  PO4_PARTITION_COEFFICIENT(1) = 0.05;
  NITRIFICATION_RATE(1) = DENITRIFICATION_RATE(1) = 1e-6;
  LDOM_DECAY_RATE(1) = RDOM_DECAY_RATE(1) = LPOM_DECAY_RATE(1) = RPOM_DECAY_RATE(1) = 1e-6;
  NITRIFICATION_T1(1) = DENITRIFICATION_T1(1) = OM_DECAY_T1(1) = SEDIMENT_DECAY_T1(1) = 5.0;
  NITRIFICATION_T2(1) = DENITRIFICATION_T2(1) = OM_DECAY_T2(1) = SEDIMENT_DECAY_T2(1) = 25.0;
  NITRIFICATION_K1(1) = DENITRIFICATION_K1(1) = OM_DECAY_K1(1) = SEDIMENT_DECAY_K1(1) = 0.1;
  NITRIFICATION_K2(1) = DENITRIFICATION_K2(1) = OM_DECAY_K2(1) = SEDIMENT_DECAY_K2(1) = 0.99;
  CBOD_GROUP_ON(1) = ALGAL_GROUP_ON(1) = MACROPHYTE_GROUP_ON(1, 1) = EPIPHYTON_ON(1, 1) = true;
  ZOOPLANKTON_ON = true;
  CBOD_DECAY_CONSTANT(1) = 3e-6;
  CBOD_TEMPERATURE_COEFFICIENT(1) = 1.047;
  SOLIDS_SETTLING_RATE(1) = 1e-5;
  FE_SETTLING_RATE(1) = 2e-5;
  WATER_EXTINCTION(1) = 0.45;
  SOLIDS_EXTINCTION(1) = ORGANIC_EXTINCTION(1) = ALGAL_EXTINCTION(1) = MACROPHYTE_EXTINCTION(1) = 0.1;
  for (int z = 1; z <= 2; ++z) {
    ZOOPLANKTON_EXTINCTION(z) = 0.1;
    ZOOPLANKTON_GROWTH_RATE(z) = 1e-5;
    ZOOPLANKTON_RESPIRATION_RATE(z) = 1e-6;
    ZOOPLANKTON_MORTALITY_RATE(z) = 2e-6;
    ZOOPLANKTON_THRESHOLD(z) = 0.5 * z;
    ZOOPLANKTON_FOOD_HALF_SATURATION(z) = 1.0;
    ZOOPLANKTON_POM_PREFERENCE(z) = 0.3;
    ZOOPLANKTON_ALGAE_PREFERENCE(1, z) = 0.8;
    ZOOPLANKTON_ZOO_PREFERENCE(1, z) = 0.2 * z;
    ZOOPLANKTON_ZOO_PREFERENCE(2, z) = 0.4;
    ZOOPLANKTON_TEMP_T1(z) = 0.0;
    ZOOPLANKTON_TEMP_T2(z) = 15.0;
    ZOOPLANKTON_TEMP_T3(z) = 20.0;
    ZOOPLANKTON_TEMP_T4(z) = 30.0;
    ZOOPLANKTON_TEMP_K1(z) = 0.1;
    ZOOPLANKTON_TEMP_K2(z) = ZOOPLANKTON_TEMP_K3(z) = 0.9;
    ZOOPLANKTON_TEMP_K4(z) = 0.1;
  }
  for (int jc = 1; jc <= NCONSTITUENTS; ++jc) testing::KineticsBranch::switch_on(jc);
  for (int i = 1; i <= NSEGMENTS; ++i) {
    SEDIMENT_OXYGEN_DEMAND(i) = 1e-5 * r(rng);
    for (int k = 1; k <= NLAYERS; ++k) {
      T1(k, i) = 4.0 + 20.0 * r(rng);
      for (int jc = 1; jc <= NCONSTITUENTS; ++jc) CONSTITUENT_CONCENTRATION(k, i, jc) = 10.0 * r(rng);
      SED(k, i) = SEDP(k, i) = SEDN(k, i) = SEDC(k, i) = r(rng);
      CELL_SEDIMENT_DECAY_RATE(k, i) = 1e-6 * r(rng);
      TISS(k, i) = 20.0 * r(rng);
    }
  }
}

// Seconds per pass of KINETIC_RATES on `threads` threads.
double seconds_per_pass(int threads, long passes) {
  using clock = std::chrono::steady_clock;
  omp_set_num_threads(threads);
  for (int n = 0; n < 20; ++n) KINETIC_RATES();  // warm up the team
  counting = true;
  const auto t0 = clock::now();
  for (long n = 0; n < passes; ++n) KINETIC_RATES();
  const auto t1 = clock::now();
  counting = false;
  return std::chrono::duration<double>(t1 - t0).count() / static_cast<double>(passes);
}

}  // namespace

int main(int argc, char** argv) {
  const long passes = argc > 1 ? std::atol(argv[1]) : 400;
  if (passes <= 0) {
    std::fprintf(stderr, "usage: kinetics_bench [timed passes > 0]\n");
    return 2;
  }
  std::vector<double> widths;
  for (int k = 0; k < 50; ++k) widths.push_back(200.0 - 3.0 * k);
  testing::KineticsBranch branch(
      200, 0.5, widths, 500.0,
      {.generic = 1, .suspended_solids = 1, .algal = 1, .epiphyton = 1, .cbod = 1, .macrophyte = 1, .zooplankton = 2});
  varied_state();
  KINETICS();
  const double cells = 200.0 * 50.0;
  const int cores = argc > 2 ? std::atoi(argv[2]) : omp_get_num_procs();
  const double one = seconds_per_pass(1, passes);
  const double all = seconds_per_pass(cores, passes);
  std::printf("cell pass of KINETIC_RATES, 200 segments x 50 layers, %ld passes\n", passes);
  std::printf("  1 thread:  %.4g cells/s (%.4g s per pass)\n", cells / one, one);
  std::printf("  %d threads: %.4g cells/s (%.4g s per pass)\n", cores, cells / all, all);
  std::printf("  speed-up %.2f on %d threads (%d cores)\n", one / all, cores, omp_get_num_procs());
  std::printf("  heap allocations during the timed passes: %ld (C library allocation calls: %ld)\n",
              allocations.load(), mallocs.load());
  return allocations.load() == 0 && mallocs.load() == 0 ? 0 : 1;
}
