// Silica and iron: the dissolved and biogenic silica terms on a hand-set
// state, silica conserved between its two pools and lost with algal
// respiration, iron and biogenic silica settling at the rate of their oxic
// factor and iron released from anoxic sediment by its oxygen demand, the
// last two through the constituent step with the real kinetic rates.
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "constituent_fixture.h"
#include "kinetics/biogenic_silica_kinetics.h"
#include "kinetics/constituent_step.h"
#include "kinetics/dissolved_silica_kinetics.h"
#include "kinetics/iron_kinetics.h"
#include "water_quality_box.h"

namespace tv {
namespace {

using namespace tv::testing;

constexpr double DAY = 86400.0;

TEST(SilicaKinetics, EveryTermOnAHandSetColumn) {
  WaterQualityBox box({.segments = 2, .layers = 3, .h = 2.0, .algae = 2, .epiphyton = 1});
  ALGAL_GROUP_ON(2) = false;
  ALGAL_SI_FRACTION(1) = 0.18;
  ALGAL_SI_FRACTION(2) = 5.0;
  EPIPHYTON_ON(1, 1) = true;
  EPIPHYTON_SI_FRACTION(1) = 0.1;
  PBSI_DECAY_RATE(1) = 0.3 / DAY;
  PBSI_SETTLING_RATE(1) = 1.0 / DAY;
  ORGANIC_SI_FRACTION(1) = 0.08;
  DSI_SOD_RELEASE_FRACTION(1) = 0.1;
  DSI_PARTITION_COEFFICIENT(1) = 0.2;
  box.each_cell([](int k, int i) {
    ALGAE_CONCENTRATION(k, i, 1) = ALGAE_CONCENTRATION(k, i, 2) = 2.0;
    CELL_ALGAL_GROWTH_RATE(k, i, 1) = CELL_ALGAL_GROWTH_RATE(k, i, 2) = 2e-5;
    CELL_ALGAL_MORTALITY_RATE(k, i, 1) = CELL_ALGAL_MORTALITY_RATE(k, i, 2) = 1e-6;
    EPIPHYTON_PER_VOLUME(k, i, 1) = 0.5;
    CELL_EPIPHYTON_GROWTH_RATE(k, i, 1) = 4e-6;
    DSI_CONCENTRATION(k, i) = 3.0 + k;
    PBSI_CONCENTRATION(k, i) = 0.5 * k;
    FLUX_SEDIMENT_DECAY(k, i) = 1e-6;
    FLUX_SOD_DECAY(k, i) = 2e-6;
    OXIC_FACTOR(k, i) = 0.25 * k;  // 0.5, 0.75, 1 from the surface down
    ANOXIC_FACTOR(k, i) = 1.0 - OXIC_FACTOR(k, i);
    FLUX_TISS_SETTLING_OUT(k, i) = 1e-6 * k;
    FLUX_TISS_SETTLING_IN(k, i) = 1e-6 * (k - 1);
  });
  // The cell above the water holds nothing, whatever coefficient lies there.
  FLUX_TISS_SETTLING_IN(2, 2) = FLUX_TISS_SETTLING_IN(2, 3) = 5e-6;
  FLUX_DSI_ALGAL_GROWTH(1, 2) = 9.0;  // a stale sum above the surface
  DISSOLVED_SILICA_KINETICS();
  BIOGENIC_SILICA_KINETICS();

  box.each_cell([](int k, int i) {
    SCOPED_TRACE("cell " + std::to_string(k) + ", " + std::to_string(i));
    const double above_dsi = k == 2 ? 0.0 : 3.0 + (k - 1);
    const double above_pbsi = k == 2 ? 0.0 : 0.5 * (k - 1);
    const double above_oxic = k == 2 ? 0.0 : 0.25 * (k - 1);
    const double uptake = 2e-5 * 2.0 * 0.18;
    const double epiphyton = 4e-6 * 0.5 * 0.1;
    const double dissolution = 0.3 / DAY * (0.5 * k);
    const double settling_dsi = (FLUX_TISS_SETTLING_IN(k, i) * above_dsi - 1e-6 * k * (3.0 + k)) * 0.2;
    const double release = 0.1 * 2e-6 * (1.0 - 0.25 * k);
    EXPECT_EQ(FLUX_DSI_ALGAL_GROWTH(k, i), uptake);
    EXPECT_EQ(FLUX_DSI_EPIPHYTON_GROWTH(k, i), epiphyton);
    EXPECT_EQ(FLUX_DSI_PBSI_DECAY(k, i), dissolution);
    EXPECT_EQ(FLUX_DSI_PBSI_DECAY(k, i), FLUX_PBSI_DECAY(k, i));  // the same mass leaves one pool and enters the other
    EXPECT_EQ(FLUX_DSI_SEDIMENT_DECAY(k, i), 1e-6 * 0.08);
    EXPECT_EQ(FLUX_DSI_SOD_RELEASE(k, i), release);
    EXPECT_NEAR(FLUX_DSI_NET_SETTLING(k, i), settling_dsi, 1e-20);
    EXPECT_NEAR(DSI_SOURCE_SINK(k, i), dissolution + 8e-8 + release + settling_dsi - uptake - epiphyton, 1e-20);

    const double mortality = 1e-6 * 2.0 * 0.18;
    const double settling_pbsi = 1.0 / DAY * (above_pbsi * above_oxic - 0.5 * k * 0.25 * k) * 10.0 / 20.0;
    EXPECT_EQ(FLUX_PBSI_ALGAL_MORTALITY(k, i), mortality);
    EXPECT_NEAR(FLUX_PBSI_NET_SETTLING(k, i), settling_pbsi, 1e-20);
    EXPECT_NEAR(PBSI_SOURCE_SINK(k, i), mortality - dissolution + settling_pbsi, 1e-20);
  });
  // The fully oxic bottom cell releases nothing with the oxygen demand.
  EXPECT_EQ(FLUX_DSI_SOD_RELEASE(4, 2), 0.0);
  EXPECT_EQ(FLUX_DSI_ALGAL_GROWTH(1, 2), 0.0);
}

TEST(IronKinetics, SettlesByItsOxicFactorAndComesOutOfAnoxicSediment) {
  WaterQualityBox box({.segments = 3, .layers = 2, .h = 2.0});
  FE_SETTLING_RATE(1) = 1.0 / DAY;
  FE_SOD_RELEASE_FRACTION(1) = 0.5;
  box.each_cell([](int k, int i) {
    FE_CONCENTRATION(k, i) = 1.0 + k;
    FLUX_SOD_DECAY(k, i) = 2e-6;
  });
  // Segment 2 fully oxic, segment 3 fully anoxic.
  for (int k = 2; k <= 3; ++k) {
    OXIC_FACTOR(k, 2) = 1.0;
    ANOXIC_FACTOR(k, 3) = 1.0;
  }
  // Segment 4 has no active cell and keeps what it holds.
  KBOT(4) = 1;
  FE_SOURCE_SINK(2, 4) = FLUX_FE_NET_SETTLING(2, 4) = 7.0;
  IRON_KINETICS();
  EXPECT_EQ(FE_SOURCE_SINK(2, 4), 7.0);
  EXPECT_EQ(FLUX_FE_NET_SETTLING(2, 4), 7.0);
  // Oxic: settling alone, into the lower cell from the upper one.
  EXPECT_EQ(FLUX_FE_SEDIMENT_RELEASE(2, 2), 0.0);
  EXPECT_NEAR(FE_SOURCE_SINK(2, 2), -1.0 / DAY * 3.0 * 10.0 / 20.0, 1e-20);
  EXPECT_NEAR(FE_SOURCE_SINK(3, 2), 1.0 / DAY * (3.0 - 4.0) * 10.0 / 20.0, 1e-20);
  // Anoxic: no settling, the release in every cell with a sediment demand.
  for (int k = 2; k <= 3; ++k) {
    EXPECT_EQ(FLUX_FE_NET_SETTLING(k, 3), 0.0);
    EXPECT_EQ(FE_SOURCE_SINK(k, 3), 0.5 * 2e-6);
  }
}

// One still cell 2 m deep in the constituent step, its oxygen factors from the
// real cell pass: DO 9 over a half-saturation of 1 leaves an oxic factor of
// 0.9, and a settling velocity of 1 m/day then removes 0.45 of the mass per
// day. Explicit steps of 60 s keep (1 - 0.9 x 60 / 172800)^1440 = 0.637583,
// against exp(-0.45) = 0.637628 of the continuous law.
TEST(IronKinetics, IronAndBiogenicSilicaSettleAtTheirOxicRate) {
  Basin basin({.active = {1}, .layers = 1, .generic = 0}, 100.0, 2.0, 10.0);
  Basin::activate({PBSI_INDEX, FE_INDEX});
  for (int v : {PBSI_INDEX, FE_INDEX}) Basin::fill(v, [](int k, int) { return k == 2 ? 1.0 : 0.0; });
  for (int k = 1; k <= NLAYERS; ++k) CELL_WIDTH(k, 2) = k == 2 ? 10.0 : 0.0;
  KTI(2) = 2;
  DO_CONCENTRATION(2, 2) = 9.0;
  DO_LIMIT = 1.0;
  FE_SETTLING_RATE(1) = PBSI_SETTLING_RATE(1) = 1.0 / DAY;
  KINETIC_RATES_ON = true;
  Basin::weights();
  const double before[] = {Basin::mass_before(PBSI_INDEX), Basin::mass_before(FE_INDEX)};
  for (int n = 0; n < 1440; ++n) {
    Basin::temperature_columns();
    CONSTITUENT_STEP();
    Basin::advance();
  }
  KINETIC_RATES_ON = false;
  EXPECT_DOUBLE_EQ(OXIC_FACTOR(2, 2), 0.9);
  EXPECT_NEAR(std::exp(-0.45), 0.637628, 5e-7);
  EXPECT_NEAR(Basin::mass_after(PBSI_INDEX) / before[0], 0.637583, 5e-7);
  EXPECT_NEAR(Basin::mass_after(FE_INDEX) / before[1], 0.637583, 5e-7);
}

// Without oxygen (dissolved oxygen not simulated) a cell 1 m deep under a
// sediment oxygen demand of 2 g/m2/day at 20 deg C, on the sediment curve
// 4-25 deg C, 0.1-0.99 (factor 0.951565), gains half of that demand as iron:
// 0.951565 g/m3 per day, none of which settles.
TEST(IronKinetics, AnoxicSedimentReleasesIronByItsOxygenDemand) {
  Basin basin({.active = {1}, .layers = 1, .generic = 0}, 100.0, 1.0, 10.0);
  Basin::activate({FE_INDEX});
  Basin::fill(FE_INDEX, [](int k, int) { return k == 2 ? 0.2 : 0.0; });
  for (int k = 1; k <= NLAYERS; ++k) {
    CELL_WIDTH(k, 2) = k == 2 ? 10.0 : 0.0;
    T1(k, 2) = 20.0;
  }
  KTI(2) = 2;
  DO_LIMIT = 1.0;
  SEDIMENT_DECAY_T1(1) = 4.0;
  SEDIMENT_DECAY_T2(1) = 25.0;
  SEDIMENT_DECAY_K1(1) = 0.1;
  SEDIMENT_DECAY_K2(1) = 0.99;
  SEDIMENT_OXYGEN_DEMAND(2) = 2.0 / DAY;
  FE_SOD_RELEASE_FRACTION(1) = 0.5;
  FE_SETTLING_RATE(1) = 1.0 / DAY;
  KINETIC_RATES_ON = true;
  Basin::weights();
  for (int n = 0; n < 1440; ++n) {
    Basin::temperature_columns();
    CONSTITUENT_STEP();
    Basin::advance();
  }
  KINETIC_RATES_ON = false;
  EXPECT_NEAR(SEDIMENT_DECAY_TEMP_FACTOR(2, 2), 0.951565, 5e-7);
  EXPECT_EQ(FLUX_FE_NET_SETTLING(2, 2), 0.0);
  EXPECT_NEAR(FE_CONCENTRATION(2, 2) - 0.2, 0.951565, 5e-7);
}

// A closed still column in the constituent step: biogenic silica dissolves
// and algae take up dissolved silica as they grow and return it as biogenic
// silica when they die. Without respiration the silica of the two pools and
// the algae stays to round-off; respiration burns algal biomass and its
// silica with it, which no pool receives.
TEST(SilicaKinetics, PoolsAndAlgaeKeepTheirSilicaUntilTheAlgaeRespire) {
  for (const double respiration : {0.0, 0.1 / DAY}) {
    SCOPED_TRACE("respiration " + std::to_string(respiration * DAY) + "/day");
    WaterQualityBox box({.segments = 2, .layers = 3, .h = 1.5, .algae = 1});
    ICE_COVERED.fill(true);
    ALGAL_SI_FRACTION(1) = 0.18;
    PBSI_DECAY_RATE(1) = 0.3 / DAY;
    box.each_cell([&](int k, int i) {
      DSI_CONCENTRATION(k, i) = 4.0 + 0.1 * k;
      PBSI_CONCENTRATION(k, i) = 0.5 + 0.05 * i;
      ALGAE_CONCENTRATION(k, i, 1) = 1.0;
      CELL_ALGAL_GROWTH_RATE(k, i, 1) = 0.8 / DAY / k;
      CELL_ALGAL_MORTALITY_RATE(k, i, 1) = 0.2 / DAY;
      CELL_ALGAL_RESPIRATION_RATE(k, i, 1) = respiration;
    });
    auto silica = [&] {
      double s = 0.0;
      box.each_cell([&](int k, int i) {
        s += CELL_VOLUME(k, i) *
             (DSI_CONCENTRATION(k, i) + PBSI_CONCENTRATION(k, i) + 0.18 * ALGAE_CONCENTRATION(k, i, 1));
      });
      return s;
    };
    const double start = silica();
    double burnt = 0.0;  // silica of the respired algae, g
    const double dlt = 600.0;
    for (int n = 0; n < 144; ++n) {
      DISSOLVED_SILICA_KINETICS();
      BIOGENIC_SILICA_KINETICS();
      box.each_cell([&](int k, int i) {
        EXPECT_EQ(FLUX_DSI_PBSI_DECAY(k, i), FLUX_PBSI_DECAY(k, i));
        // the algae grow, respire and die at their cell rates
        const double a = ALGAE_CONCENTRATION(k, i, 1);
        const double da = (CELL_ALGAL_GROWTH_RATE(k, i, 1) - CELL_ALGAL_RESPIRATION_RATE(k, i, 1) -
                           CELL_ALGAL_MORTALITY_RATE(k, i, 1)) *
                          a;
        burnt += dlt * CELL_VOLUME(k, i) * 0.18 * CELL_ALGAL_RESPIRATION_RATE(k, i, 1) * a;
        ALGAE_CONCENTRATION(k, i, 1) += dlt * da;
        DSI_CONCENTRATION(k, i) += dlt * DSI_SOURCE_SINK(k, i);
        PBSI_CONCENTRATION(k, i) += dlt * PBSI_SOURCE_SINK(k, i);
      });
    }
    EXPECT_NEAR(silica(), start - burnt, 1e-13 * start);
    if (respiration > 0.0) {
      EXPECT_GT(burnt, 1e-3 * start);
    }
  }
}

}  // namespace
}  // namespace tv
