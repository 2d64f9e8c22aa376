// The cell pass on any team and on the calling thread alone gives the same
// bits: every cell of a 20-segment branch with varied state, two zooplankton
// groups feeding and starving among them, on teams of 1, 3 and 8 threads and
// with no team allowed to start.
#include <gtest/gtest.h>
#include <omp.h>

#include <cstring>
#include <random>

#include "common/parallel_loop.h"
#include "kinetics_fixture.h"
#include "transport/transport.h"

namespace tv {
namespace {

using namespace tv::testing;

// Every input of the cell pass varied from cell to cell, one group of each kind on.
void varied_state() {
  std::mt19937_64 rng(7);
  std::uniform_real_distribution<double> r(0.0, 1.0);
  DO_LIMIT = 0.2;
  PO4_PARTITION_COEFFICIENT(1) = 0.05;
  NITRIFICATION_RATE(1) = DENITRIFICATION_RATE(1) = 1e-6;
  LDOM_DECAY_RATE(1) = RDOM_DECAY_RATE(1) = LPOM_DECAY_RATE(1) = RPOM_DECAY_RATE(1) = 1e-6;
  SEDIMENT_BURIAL_RATE(1) = 1e-7;
  NITRIFICATION_T1(1) = DENITRIFICATION_T1(1) = OM_DECAY_T1(1) = SEDIMENT_DECAY_T1(1) = 5.0;
  NITRIFICATION_T2(1) = DENITRIFICATION_T2(1) = OM_DECAY_T2(1) = SEDIMENT_DECAY_T2(1) = 25.0;
  NITRIFICATION_K1(1) = DENITRIFICATION_K1(1) = OM_DECAY_K1(1) = SEDIMENT_DECAY_K1(1) = 0.1;
  NITRIFICATION_K2(1) = DENITRIFICATION_K2(1) = OM_DECAY_K2(1) = SEDIMENT_DECAY_K2(1) = 0.99;
  CBOD_GROUP_ON(1) = ALGAL_GROUP_ON(1) = MACROPHYTE_GROUP_ON(1, 1) = true;
  ALGAL_LIGHT_SATURATION(1) = 75.0;  // the algal pass of the rates divides by it
  MACROPHYTE_LIGHT_SATURATION(1) = 30.0;  // so does the macrophyte pass
  ZOOPLANKTON_ON = true;
  CBOD_DECAY_CONSTANT(1) = 3e-6;
  CBOD_TEMPERATURE_COEFFICIENT(1) = 1.047;
  SOLIDS_SETTLING_RATE(1) = 1e-5;
  FE_SETTLING_RATE(1) = 2e-5;
  WATER_EXTINCTION(1) = 0.45;
  SOLIDS_EXTINCTION(1) = ORGANIC_EXTINCTION(1) = ALGAL_EXTINCTION(1) = MACROPHYTE_EXTINCTION(1) =
      ZOOPLANKTON_EXTINCTION(1) = 0.1;
  // Two zooplankton groups that eat organic matter, the algae and each
  // other, with thresholds that some cells fall below; the oxygen of the
  // cells ranges over both sides of the 2 g/m^3 that stops their feeding.
  for (int z = 1; z <= 2; ++z) {
    ZOOPLANKTON_GROWTH_RATE(z) = 1e-5 * z;
    ZOOPLANKTON_RESPIRATION_RATE(z) = 1e-6;
    ZOOPLANKTON_MORTALITY_RATE(z) = 2e-6;
    ZOOPLANKTON_THRESHOLD(z) = 1.0 * z;
    ZOOPLANKTON_FOOD_HALF_SATURATION(z) = 0.5;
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
  KineticsBranch::switch_on(LDOM_P_INDEX);
  KineticsBranch::switch_on(RPOM_N_INDEX);
  for (int i = 1; i <= NSEGMENTS; ++i) {
    KineticsBranch::column(i, std::vector<double>(static_cast<std::size_t>(1 + (i * 7) % 6), 0.0));
    for (int k = 2; k <= KBOT(i); ++k) {
      const double w = 30.0 - 3.0 * k + 2.0 * r(rng);
      BATHYMETRY_WIDTH(k, i) = CELL_WIDTH(k, i) = w;
      CELL_AREA(k, i) = w * H2(k, i);
      CELL_VOLUME(k, i) = CELL_AREA(k, i) * SEGMENT_LENGTH(i);
    }
    for (int k = 2; k <= KBOT(i); ++k)
      CELL_BOTTOM_WIDTH(k, i) = k < KBOT(i) ? CELL_WIDTH(k, i) - CELL_WIDTH(k + 1, i) : CELL_WIDTH(k, i);
    MACROPHYTE_COLUMN_AT_SURFACE(i) = i % 2 == 0;
    SEDIMENT_OXYGEN_DEMAND(i) = 1e-5 * r(rng);
    for (int k = 1; k <= NLAYERS; ++k) {
      T1(k, i) = 4.0 + 20.0 * r(rng);
      for (int jc = 1; jc <= NCONSTITUENTS; ++jc)
        CONSTITUENT_CONCENTRATION(k, i, jc) = r(rng) < 0.1 ? 0.0 : 10.0 * r(rng);
      SED(k, i) = SEDP(k, i) = SEDN(k, i) = SEDC(k, i) = r(rng);
      CELL_SEDIMENT_DECAY_RATE(k, i) = 1e-6 * r(rng);
      TISS(k, i) = 20.0 * r(rng);
      for (int l = 1; l <= NLAYERS; ++l) MACROPHYTE_COLUMN_MASS(l, k, i, 1) = 50.0 * r(rng);
    }
  }
  // A one-layer segment, and one whose bottom lies above the surface layer.
  KineticsBranch::column(5, {12.0});
  KBOT(9) = 1;
}

// Everything the cell pass writes, as one copy.
struct Outputs {
  std::vector<double> values;
  void take() {
    values.clear();
    auto add = [&](const auto& a) { values.insert(values.end(), a.begin(), a.end()); };
    for (auto* a : {&OXIC_FACTOR, &ANOXIC_FACTOR, &OXIC_SWITCH, &PO4_SOLIDS_SORPTION_FACTOR, &PO4_IRON_SORBED_FRACTION,
                    &LDOM_P_RATIO, &RDOM_P_RATIO, &LPOM_P_RATIO, &RPOM_P_RATIO, &LDOM_N_RATIO, &RDOM_N_RATIO,
                    &LPOM_N_RATIO, &RPOM_N_RATIO, &EXT})
      add(*a);
    add(CBOD_DECAY_RATE);
    for (auto* a : {&ZOOPLANKTON_FOOD, &ZOOPLANKTON_INGESTION, &ZOOPLANKTON_RESPIRATION, &ZOOPLANKTON_MORTALITY})
      add(*a);
    add(ZOOPLANKTON_ALGAE_GRAZING);
    add(ZOOPLANKTON_ZOO_GRAZING);
    add(KINETIC_FLUX);
    add(COLUMN_LIGHT_EXTINCTION);
    // The algal and macrophyte passes.
    for (auto* a : {&ALGAL_LIGHT_LIMITATION, &ALGAL_PHOSPHORUS_LIMITATION, &ALGAL_NITROGEN_LIMITATION,
                    &CELL_ALGAL_GROWTH_RATE, &CELL_ALGAL_RESPIRATION_RATE, &CELL_ALGAL_MORTALITY_RATE,
                    &CELL_ALGAL_EXCRETION_RATE, &ALGAL_RATE_5, &MACROPHYTE_PHOSPHORUS_LIMIT, &MACROPHYTE_NITROGEN_LIMIT,
                    &MACROPHYTE_RESPIRATION, &MACROPHYTE_MORTALITY})
      add(*a);
    add(MACROPHYTE_LIGHT_LIMIT);
    add(MACROPHYTE_GROWTH);
    add(MACROPHYTE_COLUMN_LIGHT);
  }
};

// Bits compared for every team on a branch of `segments` segments; returns
// whether a team could start on it (its cells reach the size for one).
bool same_bits_on_every_team(int segments) {
  KineticsBranch b(segments, 1.0, {20.0, 16.0, 12.0, 8.0, 4.0, 2.0}, 900.0,
                   {.suspended_solids = 1, .algal = 1, .cbod = 1, .macrophyte = 1, .zooplankton = 2});
  varied_state();
  KINETICS();
  const bool team = TRANSPORT_BRANCH_CELLS() >= PARALLEL_MIN_CELLS;
  Outputs reference, run;
  const int max_levels = omp_get_max_active_levels();
  struct Team {
    const char* what;
    int threads;
    bool allowed;
  };
  bool first = true;
  for (const Team& t : {Team{"1 thread", 1, true}, Team{"3 threads", 3, true}, Team{"8 threads", 8, true},
                        Team{"no team may start", 8, false}}) {
    omp_set_num_threads(t.threads);
    omp_set_max_active_levels(t.allowed ? max_levels : 0);
    KINETIC_FLUX.fill(0.0);
    EXT.fill(0.0);
    COLUMN_LIGHT_EXTINCTION.fill(0.0);
    OXIC_FACTOR.fill(0.0);
    ZOOPLANKTON_INGESTION.fill(0.0);
    ZOOPLANKTON_ZOO_GRAZING.fill(0.0);
    KINETIC_RATES();
    omp_set_max_active_levels(max_levels);
    (first ? reference : run).take();
    if (!first) {
      EXPECT_EQ(run.values.size(), reference.values.size());
      EXPECT_TRUE(run.values.size() == reference.values.size() &&
                  std::memcmp(run.values.data(), reference.values.data(), sizeof(double) * run.values.size()) == 0)
          << t.what << ", " << segments << " segments";
    }
    first = false;
  }
  omp_set_num_threads(1);
  return team;
}

TEST(CellPassThreads, AnyTeamAndTheSerialFallbackGiveTheSameBits) {
  // A branch too small for a team, and one on which a team starts.
  EXPECT_FALSE(same_bits_on_every_team(20));
  EXPECT_TRUE(same_bits_on_every_team(700));
}

TEST(CellPassThreads, ThePassesComputeWhatTheirCellsHold) {
  KineticsBranch b(20, 1.0, {20.0, 16.0, 12.0, 8.0, 4.0, 2.0}, 900.0,
                   {.suspended_solids = 1, .algal = 1, .cbod = 1, .macrophyte = 1, .zooplankton = 2});
  varied_state();
  KINETICS();
  KINETIC_RATES();
  // The pass did compute: a cell of the one-layer segment, none of the empty one.
  EXPECT_GT(EXT(2, 5), 0.45);
  EXPECT_EQ(EXT(2, 9), 0.0);
  // The grazers fed in some cells and starved in others.
  int fed = 0, starved = 0;
  KineticsBranch::each_cell([&](int k, int i) { (ZOOPLANKTON_INGESTION(k, i, 2) > 0.0 ? fed : starved)++; });
  EXPECT_GT(fed, 10);
  EXPECT_GT(starved, 10);
}

}  // namespace
}  // namespace tv
