// Speed of the water-quality kinetics: one waterbody with one branch of 200
// segments x 50 layers (1 m thick, 100 m wide, 500 m long), one group of each
// kind (algae, epiphyton, macrophytes, CBOD) and two zooplankton groups,
// every state variable of the oxygen, nutrient, organic-matter, CBOD and
// zooplankton operations on, inorganic carbon and alkalinity with the pH, and
// the organic sediment. Each timed pass is a whole kinetics pass of the
// branch: the four sediment pools, the temperature multipliers, the kinetic
// rates (the parallel cell pass, then the algal and macrophyte passes), the
// kinetic operation of every one of those 24 state variables over every cell
// in the order the constituent step dispatches them, then the inorganic
// carbon and the pH search. The
// state and the rate parameters are set in code; the rates are the model's.
// Prints cell-constituent updates per second on one thread and on all cores,
// the heap allocations made during the timed passes and whether the terms
// after the last pass are the same bits on every thread count (and numbers).
//
//   water_quality_bench [timed passes]
#include <omp.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <new>
#include <vector>

#include "common/kinetic_options.h"
#include "kinetics/algae_kinetics.h"
#include "kinetics/ammonium_kinetics.h"
#include "kinetics/cbod_kinetics.h"
#include "kinetics/cbod_n_kinetics.h"
#include "kinetics/cbod_p_kinetics.h"
#include "kinetics/dissolved_oxygen_kinetics.h"
#include "kinetics/inorganic_carbon_kinetics.h"
#include "kinetics/kinetics.h"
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
#include "kinetics/ph_carbonate_equilibrium.h"
#include "kinetics/sediment_c_kinetics.h"
#include "kinetics/sediment_kinetics.h"
#include "kinetics/sediment_n_kinetics.h"
#include "kinetics/sediment_p_kinetics.h"
#include "kinetics/zooplankton_kinetics.h"
#include "kinetics/water_quality_box.h"
#include "allocation_counter.h"

// Every heap allocation of the program is counted while `counting` is set.
using tv::bench::allocations;
using tv::bench::counting;

namespace {

using namespace tv;

constexpr int SEGMENTS = 200, WATER_LAYERS = 50, VARIABLES = 24;
constexpr int WARM_UP = 3;

// A two-limb temperature curve: the rising limb from t1 to t2, the falling
// one from t3 to t4.
struct Curve {
  double t1, t2, t3, t4, k1, k2, k3, k4;
};

void set_case(testing::WaterQualityBox& box) {
  constexpr double DAY = 86400.0;
  EPIPHYTON_ON.fill(true);
  MACROPHYTE_GROUP_ON.fill(true);
  ZOOPLANKTON_ON = true;
  testing::WaterQualityBox::activate({PO4_INDEX, NH4_INDEX, NO3_INDEX, LDOM_INDEX, RDOM_INDEX, LPOM_INDEX, RPOM_INDEX,
                                       CBOD_INDEX(1), CBOD_P_INDEX(1), CBOD_N_INDEX(1), ALGAE_FIRST_INDEX, DO_INDEX,
                                       LDOM_P_INDEX, RDOM_P_INDEX, LPOM_P_INDEX, RPOM_P_INDEX, LDOM_N_INDEX,
                                       RDOM_N_INDEX, LPOM_N_INDEX, RPOM_N_INDEX, TIC_INDEX, ALKALINITY_INDEX,
                                       ZOOPLANKTON_FIRST_INDEX, ZOOPLANKTON_FIRST_INDEX + 1});
  for (int v = 1; v <= NCONSTITUENTS; ++v) CONSTITUENT_ACTIVE_KEYWORD(v) = "     OFF";
  for (int n = 1; n <= NACTIVE_CONSTITUENTS; ++n) CONSTITUENT_ACTIVE_KEYWORD(ACTIVE_CONSTITUENT_LIST(n)) = "      ON";
  KINETIC_RATES_ON = true;
  CARBONATE_ON(1) = true;
  FRESH(1) = true;
  SEDIMENT_ON(1) = true;
  SEDIMENT_BASE_DECAY_RATE(1) = 0.1 / DAY;
  ORGANIC_C_FRACTION(1) = 0.45;
  REAERATION_TYPE(1) = "    LAKE";
  REAERATION_EQUATION(1) = 3;
  SRON(1) = 300.0;
  SURFACE_ABSORBED_FRACTION(1) = 0.45;
  // Temperature curves of the processes and of every group.
  const Curve process{5.0, 25.0, 0.0, 0.0, 0.1, 0.99, 0.0, 0.0};
  NITRIFICATION_T1(1) = DENITRIFICATION_T1(1) = OM_DECAY_T1(1) = SEDIMENT_DECAY_T1(1) = process.t1;
  NITRIFICATION_T2(1) = DENITRIFICATION_T2(1) = OM_DECAY_T2(1) = SEDIMENT_DECAY_T2(1) = process.t2;
  NITRIFICATION_K1(1) = DENITRIFICATION_K1(1) = OM_DECAY_K1(1) = SEDIMENT_DECAY_K1(1) = process.k1;
  NITRIFICATION_K2(1) = DENITRIFICATION_K2(1) = OM_DECAY_K2(1) = SEDIMENT_DECAY_K2(1) = process.k2;
  const Curve group{5.0, 25.0, 35.0, 40.0, 0.1, 0.99, 0.99, 0.1};
  ALGAL_T1(1) = EPIPHYTON_T1(1) = MACROPHYTE_TEMP_T1(1) = ZOOPLANKTON_TEMP_T1(1) = group.t1;
  ALGAL_T2(1) = EPIPHYTON_T2(1) = MACROPHYTE_TEMP_T2(1) = ZOOPLANKTON_TEMP_T2(1) = group.t2;
  ALGAL_T3(1) = EPIPHYTON_T3(1) = MACROPHYTE_TEMP_T3(1) = ZOOPLANKTON_TEMP_T3(1) = group.t3;
  ALGAL_T4(1) = EPIPHYTON_T4(1) = MACROPHYTE_TEMP_T4(1) = ZOOPLANKTON_TEMP_T4(1) = group.t4;
  ALGAL_K1(1) = EPIPHYTON_K1(1) = MACROPHYTE_TEMP_K1(1) = ZOOPLANKTON_TEMP_K1(1) = group.k1;
  ALGAL_K2(1) = EPIPHYTON_K2(1) = MACROPHYTE_TEMP_K2(1) = ZOOPLANKTON_TEMP_K2(1) = group.k2;
  ALGAL_K3(1) = EPIPHYTON_K3(1) = MACROPHYTE_TEMP_K3(1) = ZOOPLANKTON_TEMP_K3(1) = group.k3;
  ALGAL_K4(1) = EPIPHYTON_K4(1) = MACROPHYTE_TEMP_K4(1) = ZOOPLANKTON_TEMP_K4(1) = group.k4;
  // Rates of a temperate reservoir.
  DO_LIMIT = 0.1;
  NITRIFICATION_RATE(1) = 0.12 / DAY;
  DENITRIFICATION_RATE(1) = 0.03 / DAY;
  LDOM_DECAY_RATE(1) = 0.1 / DAY;
  RDOM_DECAY_RATE(1) = 0.001 / DAY;
  LPOM_DECAY_RATE(1) = 0.08 / DAY;
  RPOM_DECAY_RATE(1) = 0.001 / DAY;
  LDOM_TO_RDOM_RATE(1) = LPOM_TO_RPOM_RATE(1) = 0.01 / DAY;
  POM_SETTLING_RATE(1) = 0.1 / DAY;
  CBOD_DECAY_CONSTANT(1) = 0.25 / DAY;
  CBOD_TEMPERATURE_COEFFICIENT(1) = 1.047;
  ORGANIC_P_FRACTION(1) = 0.005;
  ORGANIC_N_FRACTION(1) = 0.08;
  ORGANIC_MATTER_OXYGEN_RATIO(1) = ALGAL_GROWTH_OXYGEN_RATIO(1) = 1.4;
  ALGAL_RESPIRATION_OXYGEN_RATIO(1) = 1.1;
  NITRIFICATION_OXYGEN_RATIO(1) = 4.57;
  CBOD_OXYGEN_RATIO(1) = 1.2;
  WATER_EXTINCTION(1) = 0.45;
  ORGANIC_EXTINCTION(1) = 0.2;
  ALGAL_EXTINCTION(1) = 0.2;
  ALGAL_GROWTH_RATE(1) = 2.0 / DAY;
  ALGAL_RESPIRATION_RATE(1) = ALGAL_EXCRETION_RATE(1) = 0.04 / DAY;
  ALGAL_MORTALITY_RATE(1) = ALGAL_SETTLING_RATE(1) = 0.1 / DAY;
  ALGAL_P_HALF_SATURATION(1) = 0.003;
  ALGAL_N_HALF_SATURATION(1) = 0.014;
  ALGAL_LIGHT_SATURATION(1) = 75.0;
  ALGAL_P_FRACTION(1) = 0.005;
  ALGAL_N_FRACTION(1) = 0.08;
  ALGAL_POM_FRACTION(1) = 0.8;
  ALGAL_NH4_PREFERENCE_OPTION(1) = 2;
  ALGAL_AMMONIUM_PREFERENCE_HALF_SATURATION(1) = 0.05;
  EPIPHYTON_N_HALF_SATURATION(1) = 0.014;
  // Two grazers: the second eats the first.
  for (int z = 1; z <= 2; ++z) {
    ZOOPLANKTON_TEMP_T1(z) = group.t1;
    ZOOPLANKTON_TEMP_T2(z) = group.t2;
    ZOOPLANKTON_TEMP_T3(z) = group.t3;
    ZOOPLANKTON_TEMP_T4(z) = group.t4;
    ZOOPLANKTON_TEMP_K1(z) = group.k1;
    ZOOPLANKTON_TEMP_K2(z) = group.k2;
    ZOOPLANKTON_TEMP_K3(z) = group.k3;
    ZOOPLANKTON_TEMP_K4(z) = group.k4;
    ZOOPLANKTON_GROWTH_RATE(z) = 1.0 / DAY;
    ZOOPLANKTON_RESPIRATION_RATE(z) = 0.1 / DAY;
    ZOOPLANKTON_MORTALITY_RATE(z) = 0.1 / DAY;
    ZOOPLANKTON_THRESHOLD(z) = 0.01;
    ZOOPLANKTON_FOOD_HALF_SATURATION(z) = 1.0;
    ZOOPLANKTON_POM_PREFERENCE(z) = 0.3;
    ZOOPLANKTON_ALGAE_PREFERENCE(1, z) = 0.8;
    ZOOPLANKTON_ZOO_PREFERENCE(1, z) = z == 2 ? 0.5 : 0.0;
  }
  ICE_COVERED.fill(false);
  box.each_cell([](int k, int i) {
    const double f = 1.0 + 0.01 * k + 0.001 * i;
    for (int v = 1; v <= NCONSTITUENTS; ++v) CONSTITUENT_CONCENTRATION(k, i, v) = f;
    TIC_CONCENTRATION(k, i) = 12.0 * f;
    ALKALINITY_CONCENTRATION(k, i) = 50.0 * f;
    DISSOLVED_SOLIDS_CONCENTRATION(k, i) = 200.0;
    SED(k, i) = SEDP(k, i) = SEDN(k, i) = SEDC(k, i) = f;
    T1(k, i) = 24.0 - 0.3 * k;
    SEDIMENT_OXYGEN_DEMAND(i) = 0.5 / DAY;
    WIND_SPEED_10M(i) = 4.0;
  });
}

// One kinetics pass of the branch: the rates, then the operations.
void pass() {
  SEDIMENT_KINETICS();
  SEDIMENT_P_KINETICS();
  SEDIMENT_N_KINETICS();
  SEDIMENT_C_KINETICS();
  KINETICS();
  KINETIC_RATES();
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
  // once for each active group, as the dispatch calls it
  ZOOPLANKTON_KINETICS();
  ZOOPLANKTON_KINETICS();
  INORGANIC_CARBON_KINETICS();
  PH_CARBONATE_EQUILIBRIUM();
}

struct Timing {
  double rate;
  long allocations;
  std::vector<double> result;
};

// The sediment pools and the pH change in every pass: each timing starts
// from the same state, so that the terms of its last pass can be compared.
struct Saved {
  struct Block {
    double* data;
    int64_t size;
  };
  std::vector<double> values;
  static std::vector<Block> blocks() {
    return {{SED.data(), SED.size()},
            {SEDP.data(), SEDP.size()},
            {SEDN.data(), SEDN.size()},
            {SEDC.data(), SEDC.size()},
            {DERIVED_CONSTITUENT_VALUES.data(), DERIVED_CONSTITUENT_VALUES.size()}};
  }
  void take() {
    values.clear();
    for (const Block& b : blocks()) values.insert(values.end(), b.data, b.data + b.size);
  }
  void put_back() const {
    const double* from = values.data();
    for (const Block& b : blocks()) {
      std::copy(from, from + b.size, b.data);
      from += b.size;
    }
  }
};
Saved start;

Timing run(int threads, int timed) {
  omp_set_num_threads(threads);
  start.put_back();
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
                                  .algae = 1, .epiphyton = 1, .cbod = 1, .macrophytes = 1, .zooplankton = 2});
    set_case(box);
    start.take();
    std::printf("kinetics: %d segments x %d layers, %d state variables, %d timed passes after %d, %d cores\n",
                SEGMENTS, WATER_LAYERS, VARIABLES, timed, WARM_UP, cores);
    std::printf("%8s %34s %17s %10s\n", "threads", "cell-constituent updates / s", "heap allocations", "same bits");
    Timing one{};
    for (int threads : {1, cores}) {
      const Timing t = run(threads, timed);
      if (one.result.empty()) one = t;
      const bool same = t.result.size() == one.result.size() &&
                        std::memcmp(t.result.data(), one.result.data(), t.result.size() * sizeof(double)) == 0;
      const bool finite =
          std::all_of(t.result.begin(), t.result.end(), [](double x) { return std::isfinite(x); });
      if (!same || !finite || t.allocations != 0) status = 1;
      if (!finite) std::printf("a kinetic term is not a number\n");
      std::printf("%8d %34.4e %17ld %10s\n", threads, t.rate, t.allocations, same ? "yes" : "NO");
    }
  }
  return status;
}
