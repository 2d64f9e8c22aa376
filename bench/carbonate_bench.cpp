// Speed of the carbonate system: one waterbody with one branch of 200
// segments x 50 layers (1 m thick, 100 m wide, 500 m long) of fresh water with
// varied inorganic carbon, alkalinity, dissolved solids and temperature. Times
// the pH search of PH_CARBONATE_EQUILIBRIUM from a cold start (from pH 14) and
// from the previous result, as in every kinetics pass after the first, and the
// inorganic-carbon term with one algal and one zooplankton group and the
// surface exchange of every segment (its transfer velocity computed in every
// pass, dissolved oxygen not simulated). Both run on the model thread alone.
// Prints cells per second of each and the heap allocations of the timed passes.
//
//   carbonate_bench [timed passes]
#include <atomic>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <new>
#include <random>

#include "kinetics/inorganic_carbon_kinetics.h"
#include "kinetics/ph_carbonate_equilibrium.h"
#include "kinetics/water_quality_box.h"
#include "allocation_counter.h"

// Every heap allocation of the program is counted while `counting` is set.
using tv::bench::allocations;
using tv::bench::counting;

namespace {

using namespace tv;

constexpr int SEGMENTS = 200, LAYERS = 50;

void varied_state(const testing::WaterQualityBox& box) {
  std::mt19937_64 rng(7);
  std::uniform_real_distribution<double> r(0.0, 1.0);
  FRESH(1) = true;
  ZOOPLANKTON_ON = true;
  ALGAL_C_FRACTION(1) = ORGANIC_C_FRACTION(1) = ZOOPLANKTON_C_FRACTION(1) = 0.45;
  CBOD_CARBON_RATIO(1) = 0.375;
  CO2_SOD_RELEASE_FRACTION(1) = 1.2;
  REAERATION_TYPE(1) = "    LAKE";
  REAERATION_EQUATION(1) = 6;
  for (int i = 1; i <= NSEGMENTS; ++i) WIND_SPEED_10M(i) = 1.0 + 6.0 * r(rng);
  box.each_cell([&](int k, int i) {
    TIC_CONCENTRATION(k, i) = 5.0 + 25.0 * r(rng);
    ALKALINITY_CONCENTRATION(k, i) = 20.0 + 130.0 * r(rng);
    DISSOLVED_SOLIDS_CONCENTRATION(k, i) = 400.0 * r(rng);
    T1(k, i) = T2(k, i) = 4.0 + 24.0 * r(rng);
    ALGAE_CONCENTRATION(k, i, 1) = r(rng);
    CELL_ALGAL_GROWTH_RATE(k, i, 1) = 2e-5 * r(rng);
    CELL_ALGAL_RESPIRATION_RATE(k, i, 1) = 1e-6 * r(rng);
    ZOOPLANKTON_CONCENTRATION(k, i, 1) = 0.1 * r(rng);
    ZOOPLANKTON_RESPIRATION(k, i, 1) = 1e-6 * r(rng);
    CBOD_CONCENTRATION(k, i, 1) = 3.0 * r(rng);
    CBOD_DECAY_RATE(k, i, 1) = 1e-6 * r(rng);
    FLUX_LDOM_DECAY(k, i) = FLUX_LPOM_DECAY(k, i) = 1e-6 * r(rng);
    FLUX_SOD_DECAY(k, i) = 1e-6 * r(rng);
  });
}

template <class F>
double seconds_per_pass(long passes, F pass) {
  using clock = std::chrono::steady_clock;
  counting = true;
  const auto t0 = clock::now();
  for (long n = 0; n < passes; ++n) pass();
  const auto t1 = clock::now();
  counting = false;
  return std::chrono::duration<double>(t1 - t0).count() / static_cast<double>(passes);
}

}  // namespace

int main(int argc, char** argv) {
  const long passes = argc > 1 ? std::atol(argv[1]) : 100;
  if (passes <= 0) {
    std::fprintf(stderr, "usage: carbonate_bench [timed passes > 0]\n");
    return 2;
  }
  testing::WaterQualityBox box(
      {.segments = SEGMENTS, .layers = LAYERS, .h = 1.0, .b = 100.0, .dx = 500.0, .algae = 1, .cbod = 1,
       .zooplankton = 1});
  varied_state(box);
  const double cells = static_cast<double>(SEGMENTS) * LAYERS;

  // From pH 14 in every cell, the first search of a cold start.
  const double cold = seconds_per_pass(passes, [&] {
    box.each_cell([](int k, int i) { PH(k, i) = 0.0; });
    PH_CARBONATE_EQUILIBRIUM();
  });
  // From the previous result, the search of every later pass.
  PH_CARBONATE_EQUILIBRIUM();
  const double warm = seconds_per_pass(passes, [] { PH_CARBONATE_EQUILIBRIUM(); });
  const double tic = seconds_per_pass(passes, [] { INORGANIC_CARBON_KINETICS(); });

  std::printf("carbonate system, %d segments x %d layers, %ld passes, model thread\n", SEGMENTS, LAYERS, passes);
  std::printf("  pH search from a cold start:      %.4g cells/s (%.4g s per pass)\n", cells / cold, cold);
  std::printf("  pH search from the previous pH:   %.4g cells/s (%.4g s per pass)\n", cells / warm, warm);
  std::printf("  inorganic-carbon term:            %.4g cells/s (%.4g s per pass)\n", cells / tic, tic);
  std::printf("  heap allocations during the timed passes: %ld\n", allocations.load());
  return allocations.load() == 0 ? 0 : 1;
}
