// The carbonate system: the equilibrium constants against published values
// at 25 deg C, pH and species of fresh and salt water against the exact
// charge balance, the reach of one pH search, the inorganic-carbon term with
// the exchange of carbon dioxide through the surface of open water, and the
// carbon of a closed box.
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "constituent_fixture.h"
#include "kinetics/algae_kinetics.h"
#include "kinetics/algal_pass.h"
#include "kinetics/cbod_kinetics.h"
#include "kinetics/constituent_step.h"
#include "kinetics/inorganic_carbon_kinetics.h"
#include "kinetics/labile_dom_kinetics.h"
#include "kinetics/labile_pom_kinetics.h"
#include "kinetics/ph_carbonate_equilibrium.h"
#include "kinetics/refractory_dom_kinetics.h"
#include "kinetics/refractory_pom_kinetics.h"
#include "water_quality_box.h"

namespace tv {
namespace {

using namespace tv::testing;

constexpr double DAY = 86400.0;

// The pH of the charge balance of ct mol/L inorganic carbon and alk eq/L
// alkalinity with the constants k1, k2, kw and the hydrogen-ion activity
// coefficient gamma1, by bisection of the computed minus the given alkalinity.
double charge_balance_root(double ct, double alk, double k1, double k2, double kw, double gamma1) {
  auto excess = [&](double ph) {
    const double h = std::pow(10.0, -ph);
    const double b = ct * k1 * h / (k1 * h + k1 * k2 + h * h);
    return b * (h + 2.0 * k2) / h + kw / h - alk - h / gamma1;
  };
  double lo = -2.0, hi = 16.0;
  for (int n = 0; n < 200; ++n) {
    const double mid = 0.5 * (lo + hi);
    (excess(mid) > 0.0 ? hi : lo) = mid;
  }
  return 0.5 * (lo + hi);
}

TEST(CarbonateConstants, MatchPublishedValuesAt25DegreesC) {
  const CarbonateConstants c = carbonate_constants(298.15, 0.0);
  // Without ions the monovalent coefficient is still 10^0.004745694, not 1.
  EXPECT_DOUBLE_EQ(c.gamma1, std::pow(10.0, 0.004745694));
  EXPECT_DOUBLE_EQ(c.gamma0, 1.0);
  // The thermodynamic constants, the activity corrections taken off again.
  const double pkw = -std::log10(c.kw * c.gamma1);
  const double pk1 = -std::log10(c.k1 * c.gamma1 / c.gamma0);
  const double pk2 = -std::log10(c.k2 * c.gamma2 / c.gamma1);
  EXPECT_NEAR(pk1, 6.3511, 5e-5);
  EXPECT_NEAR(pk2, 10.3297, 5e-5);
  EXPECT_NEAR(pkw, 13.9995, 5e-5);
  EXPECT_NEAR(pk1, 6.352, 0.001);
  EXPECT_NEAR(pk2, 10.329, 0.001);
  EXPECT_NEAR(pkw, 13.995, 0.005);
  // Salt water: the ions lower every activity coefficient of a charged species.
  const CarbonateConstants s = carbonate_constants(293.15, 0.7);
  EXPECT_LT(s.gamma2, s.gamma1);
  EXPECT_LT(s.gamma1, c.gamma1);
  EXPECT_GT(s.gamma0, 1.0);
}

enum class Water { none, fresh, salt };

struct PhCase {
  std::string what;
  double tic, alk, t;
  Water water;
  double solids, previous;
  double ph;        // the search's result
  double standard;  // the exact root with pK 6.35, 10.33, 14.0 (0: not compared)
};

TEST(PhCarbonateEquilibrium, FindsTheChargeBalanceOfFreshAndSaltWater) {
  const std::vector<PhCase> cases = {
      {"1 mmol/L carbon, 1 meq/L, cold start", 12.0, 50.0, 25.0, Water::none, 0.0, 0.0, 8.31, 8.297},
      {"started from its own result", 12.0, 50.0, 25.0, Water::none, 0.0, 8.31, 8.31, 8.297},
      {"more carbon, 2 meq/L", 26.4, 100.0, 25.0, Water::none, 0.0, 0.0, 7.36, 7.344},
      {"half the alkalinity", 12.0, 25.0, 25.0, Water::none, 0.0, 0.0, 6.36, 6.351},
      {"pure water", 0.0, 0.0, 25.0, Water::none, 0.0, 0.0, 7.00, 0.0},
      {"solids of a waterbody of no water type", 12.0, 50.0, 25.0, Water::none, 200.0, 0.0, 8.31, 0.0},
      {"fresh water, 200 g/m3 of solids", 24.0, 100.0, 20.0, Water::fresh, 200.0, 0.0, 8.31, 0.0},
      {"salt water, salinity 35", 24.0, 100.0, 20.0, Water::salt, 35.0, 0.0, 8.00, 0.0},
  };
  for (const PhCase& c : cases) {
    SCOPED_TRACE(c.what);
    WaterQualityBox box({});
    FRESH(1) = c.water == Water::fresh;
    SALT(1) = c.water == Water::salt;
    TIC_CONCENTRATION(2, 2) = c.tic;
    ALKALINITY_CONCENTRATION(2, 2) = c.alk;
    DISSOLVED_SOLIDS_CONCENTRATION(2, 2) = c.solids;
    T1(2, 2) = c.t;
    PH(2, 2) = c.previous;
    PH_CARBONATE_EQUILIBRIUM();
    const double ph = PH(2, 2);
    EXPECT_NEAR(ph, c.ph, 1e-9);
    // The species add up to the inorganic carbon.
    EXPECT_NEAR(CO2(2, 2) + HCO3(2, 2) + CO3(2, 2), c.tic, 1e-14 * c.tic);
    // The result lies on the 0.01 grid from the start, less than 0.01 above
    // the root of the balance with the constants of the cell.
    const double start = c.previous <= 0.0 ? 14.0 : c.previous + 2.1;
    EXPECT_NEAR(std::remainder((start - ph) * 100.0, 1.0), 0.0, 1e-9);
    const double s = c.solids;
    const double is = c.water == Water::fresh  ? 2.5e-5 * s
                      : c.water == Water::salt ? 0.00147 + 0.019885 * s + 3.8e-5 * s * s
                                               : 0.0;
    const CarbonateConstants k = carbonate_constants(c.t + 273.15, is);
    const double root = charge_balance_root(c.tic / 12000.0, c.alk / 50000.0, k.k1, k.k2, k.kw, k.gamma1);
    EXPECT_GT(ph, root);
    EXPECT_LE(ph, root + 0.01 + 1e-9);
    if (c.standard > 0.0) {
      const double exact = charge_balance_root(c.tic / 12000.0, c.alk / 50000.0, std::pow(10.0, -6.35),
                                               std::pow(10.0, -10.33), 1e-14, 1.0);
      EXPECT_NEAR(exact, c.standard, 5e-4);
      EXPECT_NEAR(ph, exact, 0.02);
    }
  }
}

TEST(PhCarbonateEquilibrium, SpeciesOfOneMillimolePerLitre) {
  WaterQualityBox box({.segments = 2, .layers = 2});
  box.each_cell([](int k, int i) {
    TIC_CONCENTRATION(k, i) = 12.0;
    ALKALINITY_CONCENTRATION(k, i) = 50.0;
    T1(k, i) = 25.0;
  });
  // One cell has no carbon and no alkalinity: pH 7 and no species.
  TIC_CONCENTRATION(3, 3) = ALKALINITY_CONCENTRATION(3, 3) = 0.0;
  PH_CARBONATE_EQUILIBRIUM();
  box.each_cell([](int k, int i) {
    SCOPED_TRACE("cell " + std::to_string(k) + ", " + std::to_string(i));
    if (k == 3 && i == 3) {
      EXPECT_NEAR(PH(k, i), 7.0, 1e-9);
      EXPECT_EQ(CO2(k, i), 0.0);
      EXPECT_EQ(HCO3(k, i), 0.0);
      EXPECT_EQ(CO3(k, i), 0.0);
      return;
    }
    EXPECT_NEAR(PH(k, i), 8.31, 1e-9);
    EXPECT_NEAR(CO2(k, i), 0.130680, 5e-7);
    EXPECT_NEAR(HCO3(k, i), 11.758811, 5e-7);
    EXPECT_NEAR(CO3(k, i), 0.110510, 5e-7);
  });
}

// One search rises at most 2.1 units above the last pH and falls at most
// 11 + 1.1 + 0.11 below its start; the next search goes on from there.
TEST(PhCarbonateEquilibrium, OneSearchReachesOnlySoFar) {
  struct Reach {
    std::string what;
    double alk, previous, first, second;
  };
  const std::vector<Reach> cases = {
      // the root at 8.31 lies above 4.0 + 2.1
      {"from an acid start", 50.0, 4.0, 6.10, 8.20},
      // mineral acidity of 0.05 eq/L: the root near pH 1.3 lies below 14 - 12.21
      {"into strong acid from a cold start", -2500.0, 0.0, 1.79, 1.30},
  };
  for (const Reach& c : cases) {
    SCOPED_TRACE(c.what);
    WaterQualityBox box({});
    TIC_CONCENTRATION(2, 2) = c.alk > 0.0 ? 12.0 : 0.0;
    ALKALINITY_CONCENTRATION(2, 2) = c.alk;
    T1(2, 2) = 25.0;
    PH(2, 2) = c.previous;
    PH_CARBONATE_EQUILIBRIUM();
    EXPECT_NEAR(PH(2, 2), c.first, 1e-9);
    PH_CARBONATE_EQUILIBRIUM();
    EXPECT_NEAR(PH(2, 2), c.second, 1e-9);
  }
}


// A lake whose transfer velocity comes from the wind at 10 m by the linear
// law 0.864 x wind (m/day), at 20 deg C.
void lake(double wind) {
  REAERATION_TYPE(1) = "    LAKE";
  REAERATION_EQUATION(1) = 1;
  for (int i = 1; i <= NSEGMENTS; ++i) WIND_SPEED_10M(i) = wind;
}

TEST(InorganicCarbonKinetics, EachOrganismAndDecayEntersOnceWithItsCarbon) {
  WaterQualityBox box(
      {.segments = 3, .layers = 2, .h = 2.0, .algae = 1, .epiphyton = 1, .cbod = 2, .macrophytes = 1, .zooplankton = 1});
  ICE_COVERED.fill(true);  // the biology alone
  CBOD_GROUP_ON(2) = false;
  CBOD_CARBON_RATIO(1) = 0.32;
  CBOD_CARBON_RATIO(2) = 5.0;
  ALGAL_C_FRACTION(1) = 0.45;
  EPIPHYTON_ON(1, 1) = true;
  EPIPHYTON_C_FRACTION(1) = 0.4;
  MACROPHYTE_GROUP_ON(1, 1) = true;
  MACROPHYTE_C_FRACTION(1) = 0.35;
  ZOOPLANKTON_C_FRACTION(1) = 0.42;
  ORGANIC_C_FRACTION(1) = 0.45;
  CO2_SOD_RELEASE_FRACTION(1) = 1.2;
  box.each_cell([](int k, int i) {
    CBOD_DECAY_RATE(k, i, 1) = CBOD_DECAY_RATE(k, i, 2) = 1e-6;
    CBOD_CONCENTRATION(k, i, 1) = CBOD_CONCENTRATION(k, i, 2) = 3.0;
    ALGAE_CONCENTRATION(k, i, 1) = 2.0;
    CELL_ALGAL_GROWTH_RATE(k, i, 1) = 2e-5;
    CELL_ALGAL_RESPIRATION_RATE(k, i, 1) = 1e-6;
    EPIPHYTON_PER_VOLUME(k, i, 1) = 0.5;
    CELL_EPIPHYTON_GROWTH_RATE(k, i, 1) = 1e-6;
    CELL_EPIPHYTON_RESPIRATION_RATE(k, i, 1) = 3e-6;
    MACROPHYTE_RESPIRATION(k, i, 1) = 2e-6;
    ZOOPLANKTON_RESPIRATION(k, i, 1) = 1e-6;
    ZOOPLANKTON_CONCENTRATION(k, i, 1) = 0.3;
    FLUX_LDOM_DECAY(k, i) = 1e-6;
    FLUX_RDOM_DECAY(k, i) = 2e-7;
    FLUX_LPOM_DECAY(k, i) = 5e-7;
    FLUX_RPOM_DECAY(k, i) = 1e-7;
    FLUX_SEDIMENT_C_DECAY(k, i) = 2e-7;
    FLUX_SOD_DECAY(k, i) = 4e-6;
  });
  // Plants in segments 2 and 3 only: the columns of layers 2 and 3 reach the
  // surface cell, the column of layer 3 alone the cell below.
  for (int i = 2; i <= 3; ++i)
    for (int k = 2; k <= 3; ++k)
      for (int j = k; j <= 3; ++j) {
        MACROPHYTE_GROWTH(j, k, i, 1) = 1e-5 * j;
        MACROPHYTE_COLUMN_MASS(j, k, i, 1) = 100.0 * j;
      }
  // Segment 4 holds no plant carbon, and its lower cell no full-layer area.
  FULL_CELL_AREA(3, 4) = 0.0;
  OXIC_SWITCH(3, 2) = 0.0;  // the sediment oxygen demand of an anoxic cell releases no carbon
  FLUX_TIC_ALGAL_UPTAKE(1, 2) = 9.0;  // a stale sum above the surface
  ZOOPLANKTON_ON = true;
  INORGANIC_CARBON_KINETICS();

  box.each_cell([](int k, int i) {
    SCOPED_TRACE("cell " + std::to_string(k) + ", " + std::to_string(i));
    const double ac = 0.45 * (1e-6 - 2e-5) * 2.0;
    const double ec = 0.4 * (3e-6 - 1e-6) * 0.5;
    const double cc = 1e-6 * 3.0 * 0.32;
    const double zc = 1e-6 * 0.3 * 0.42;
    double mc = 0.0;
    if (i <= 3) {
      for (int j = k; j <= 3; ++j) mc += (2e-6 - 1e-5 * j) * (100.0 * j) * 0.35;
      mc = mc / (100.0 * 20.0);
    }
    const double sod = k == 3 && i == 2 ? 0.0 : 1.2 * 4e-6;
    EXPECT_EQ(FLUX_TIC_ALGAL_UPTAKE(k, i), ac);
    EXPECT_LT(FLUX_TIC_ALGAL_UPTAKE(k, i), 0.0);  // growth beyond respiration: net uptake
    EXPECT_EQ(FLUX_TIC_EPIPHYTON_UPTAKE(k, i), ec);
    EXPECT_NEAR(FLUX_TIC_MACROPHYTE_GROWTH_RESPIRATION(k, i), mc, 1e-20);
    EXPECT_EQ(TIC_CBOD_SOURCE(k, i), cc);
    EXPECT_EQ(TIC_ZOOPLANKTON_SOURCE(k, i), zc);
    const double expected = ac + ec + 2e-7 + 0.45 * (5e-7 + 1e-7 + 1e-6 + 2e-7) + sod + cc + mc + zc;
    EXPECT_NEAR(TIC_SOURCE_SINK(k, i), expected, 1e-20);
  });
  EXPECT_LT(FLUX_TIC_MACROPHYTE_GROWTH_RESPIRATION(2, 2), 0.0);
  EXPECT_EQ(FLUX_TIC_ALGAL_UPTAKE(1, 2), 0.0);

  // Without zooplankton their source stays 0.
  ZOOPLANKTON_ON = false;
  INORGANIC_CARBON_KINETICS();
  box.each_cell([](int k, int i) { EXPECT_EQ(TIC_ZOOPLANKTON_SOURCE(k, i), 0.0); });
}

TEST(InorganicCarbonKinetics, OpenWaterExchangesCarbonDioxideAndIceStopsIt) {
  WaterQualityBox box({.segments = 4, .layers = 2, .h = 2.0});
  lake(5.0);  // 4.32 m/day
  box.each_cell([](int k, int i) {
    T2(k, i) = 10.0;  // the start of the step; the transfer velocity takes T1 = 20
    CO2(k, i) = 0.05;
  });
  PRESSURE_RATIO(3) = 0.8;
  ICE_COVERED(4) = true;
  SEGMENT_REAERATION_COEFFICIENT(4) = 1.234e-5;
  // Segment 5 has no active cell: no surface cell to exchange through.
  KBOT(5) = 1;
  for (int k = 1; k <= NLAYERS; ++k) CELL_WIDTH(k, 5) = CELL_AREA(k, 5) = 0.0;
  TIC_SOURCE_SINK(2, 5) = 7.0;
  SEGMENT_REAERATION_COEFFICIENT(2) = 1.0e-5;  // a stale velocity of an earlier pass

  auto exchange = [](double kl, double p) {
    const double csat = 0.286 * std::exp(-0.0314 * 10.0 * p);
    return 0.923 * kl / DAY * (csat - 0.05) * 10.0 / 20.0;
  };
  // Without dissolved oxygen the velocity is computed in every pass.
  DO_ON = false;
  INORGANIC_CARBON_KINETICS();
  EXPECT_EQ(SEGMENT_REAERATION_COEFFICIENT(2), 0.864 * 5.0 / DAY);
  EXPECT_NEAR(TIC_SOURCE_SINK(2, 2), exchange(4.32, 1.0), 1e-20);
  EXPECT_NEAR(TIC_SOURCE_SINK(2, 3), exchange(4.32, 0.8), 1e-20);
  EXPECT_GT(TIC_SOURCE_SINK(2, 3), TIC_SOURCE_SINK(2, 2));  // a lower pressure ratio, a higher saturation
  EXPECT_EQ(TIC_SOURCE_SINK(3, 2), 0.0);  // the surface cell alone
  // Under ice nothing is exchanged and the velocity is kept.
  EXPECT_EQ(TIC_SOURCE_SINK(2, 4), 0.0);
  EXPECT_EQ(SEGMENT_REAERATION_COEFFICIENT(4), 1.234e-5);
  EXPECT_EQ(TIC_SOURCE_SINK(2, 5), 7.0);
  // No kinetic-flux slot records the exchange.
  for (int64_t n = 0; n < KINETIC_FLUX.size(); ++n) EXPECT_EQ(KINETIC_FLUX.data()[n], 0.0);

  // A later pass follows the wind.
  lake(8.0);
  INORGANIC_CARBON_KINETICS();
  EXPECT_EQ(SEGMENT_REAERATION_COEFFICIENT(2), 0.864 * 8.0 / DAY);
  EXPECT_NEAR(TIC_SOURCE_SINK(2, 2), exchange(0.864 * 8.0, 1.0), 1e-20);

  // With dissolved oxygen simulated its kinetics leave the velocity of the
  // pass, which the exchange takes as it stands; only a velocity of 0 is
  // computed here.
  DO_ON = true;
  SEGMENT_REAERATION_COEFFICIENT(2) = 3.0 / DAY;
  SEGMENT_REAERATION_COEFFICIENT(3) = 0.0;
  INORGANIC_CARBON_KINETICS();
  DO_ON = false;
  EXPECT_EQ(SEGMENT_REAERATION_COEFFICIENT(2), 3.0 / DAY);
  EXPECT_NEAR(TIC_SOURCE_SINK(2, 2), exchange(3.0, 1.0), 1e-20);
  EXPECT_EQ(SEGMENT_REAERATION_COEFFICIENT(3), 0.864 * 8.0 / DAY);
}

// A still, open column 1 m deep at 20 deg C run through the constituent step:
// the inorganic carbon degasses or takes up carbon dioxide until the surface
// water's carbon dioxide is at saturation with the air, 0.286 exp(-0.0314 x 20);
// the alkalinity stays, and the carbonate system is computed only where the
// pH output asks for it.
TEST(InorganicCarbonKinetics, OpenWaterComesToEquilibriumWithTheAir) {
  struct Approach {
    std::string what;
    double tic;
    bool carbonate;
  };
  const std::vector<Approach> cases = {
      {"supersaturated", 14.0, true}, {"undersaturated", 11.6, true}, {"pH output off", 14.0, false}};
  const double csat = 0.286 * std::exp(-0.0314 * 20.0);
  for (const Approach& c : cases) {
    SCOPED_TRACE(c.what);
    Basin basin({.active = {1}, .layers = 1, .generic = 0}, 100.0, 1.0, 10.0);
    Basin::activate({TIC_INDEX, ALKALINITY_INDEX});
    Basin::fill(TIC_INDEX, [&](int, int) { return c.tic; });
    Basin::fill(ALKALINITY_INDEX, [](int, int) { return 50.0; });
    lake(5.0);
    CARBONATE_ON(1) = c.carbonate;
    for (int k = 1; k <= NLAYERS; ++k) {
      T1(k, 2) = T2(k, 2) = 20.0;
      CELL_WIDTH(k, 2) = 10.0;
    }
    PRESSURE_RATIO.fill(1.0);
    DLT = 600.0;
    Basin::weights();
    for (int n = 0; n < 20 * 144; ++n) {
      Basin::temperature_columns();
      CONSTITUENT_STEP();
      Basin::advance();
    }
    EXPECT_EQ(ALKALINITY_CONCENTRATION(2, 2), 50.0);
    if (!c.carbonate) {
      EXPECT_EQ(TIC_CONCENTRATION(2, 2), c.tic);
      EXPECT_EQ(PH(2, 2), 0.0);
      continue;
    }
    if (c.tic > 12.0)
      EXPECT_LT(TIC_CONCENTRATION(2, 2), c.tic - 1.0);
    else
      EXPECT_GT(TIC_CONCENTRATION(2, 2), c.tic + 0.2);
    // The pH grid of 0.01 units leaves the carbon dioxide within 2.3 %.
    EXPECT_NEAR(CO2(2, 2), csat, 0.03 * csat);
    EXPECT_GT(PH(2, 2), 8.0);
    EXPECT_LT(PH(2, 2), 8.4);
  }
}

// A closed box under ice (3 layers x 2 segments, no flow, nothing settling,
// no sediment) in which one algal group grows, respires, excretes and dies,
// organic matter and one CBOD group decay: the carbon of the inorganic pool,
// the algae, the organic matter and the CBOD stays to round-off when the
// algae carry the carbon content of organic matter, and drifts by the
// difference times the algal loss to organic matter when they do not. The
// decay terms that the cell pass of the kinetic rates provides are formed
// here from the same first-order laws.
TEST(InorganicCarbonKinetics, AClosedBoxKeepsItsCarbon) {
  for (const double algal_carbon : {0.45, 0.5}) {
    SCOPED_TRACE("algal carbon fraction " + std::to_string(algal_carbon));
    WaterQualityBox box({.segments = 2, .layers = 3, .h = 1.5, .algae = 1, .cbod = 1});
    const std::vector<int> v = {LDOM_INDEX,    RDOM_INDEX,        LPOM_INDEX, RPOM_INDEX,
                                CBOD_INDEX(1), ALGAE_FIRST_INDEX, TIC_INDEX};
    ICE_COVERED.fill(true);
    ORGANIC_C_FRACTION(1) = 0.45;
    ALGAL_C_FRACTION(1) = algal_carbon;
    CBOD_CARBON_RATIO(1) = 0.375;
    ALGAL_GROWTH_RATE(1) = 0.4 / DAY;
    ALGAL_RESPIRATION_RATE(1) = 0.04 / DAY;
    ALGAL_EXCRETION_RATE(1) = 0.04 / DAY;
    ALGAL_MORTALITY_RATE(1) = 0.1 / DAY;
    ALGAL_LIGHT_SATURATION(1) = 75.0;
    ALGAL_POM_FRACTION(1) = 0.8;
    SRON(1) = 250.0;
    SURFACE_ABSORBED_FRACTION(1) = 0.45;
    EXT.fill(0.35);
    box.each_cell([](int k, int i) {
      const double f = 1.0 + 0.1 * k + 0.05 * i;
      ALGAE_CONCENTRATION(k, i, 1) = 0.4 * f;
      LDOM_CONCENTRATION(k, i) = 1.0 * f;
      RDOM_CONCENTRATION(k, i) = 2.0;
      LPOM_CONCENTRATION(k, i) = 0.5 / f;
      RPOM_CONCENTRATION(k, i) = 1.0;
      CBOD_CONCENTRATION(k, i, 1) = 3.0 * f;
      TIC_CONCENTRATION(k, i) = 12.0;
      PO4_CONCENTRATION(k, i) = NH4_CONCENTRATION(k, i) = 1.0;
    });
    auto carbon = [&](double ca) {
      double c = 0.0;
      box.each_cell([&](int k, int i) {
        c += CELL_VOLUME(k, i) *
             (TIC_CONCENTRATION(k, i) + ca * ALGAE_CONCENTRATION(k, i, 1) +
              0.45 * (LDOM_CONCENTRATION(k, i) + RDOM_CONCENTRATION(k, i) + LPOM_CONCENTRATION(k, i) +
                      RPOM_CONCENTRATION(k, i)) +
              0.375 * CBOD_CONCENTRATION(k, i, 1));
      });
      return c;
    };
    const double start = carbon(algal_carbon);
    double shed = 0.0;  // algal biomass passed to organic matter, g
    const double dlt = 1800.0;
    for (int n = 0; n < 10 * 48; ++n) {
      box.each_cell([](int k, int i) {
        FLUX_LDOM_DECAY(k, i) = 0.1 / DAY * LDOM_CONCENTRATION(k, i);
        FLUX_LDOM_DECAY_TO_RDOM(k, i) = 0.01 / DAY * LDOM_CONCENTRATION(k, i);
        FLUX_RDOM_DECAY(k, i) = 0.002 / DAY * RDOM_CONCENTRATION(k, i);
        FLUX_LPOM_DECAY(k, i) = 0.08 / DAY * LPOM_CONCENTRATION(k, i);
        FLUX_LPOM_DECAY_TO_RPOM(k, i) = 0.01 / DAY * LPOM_CONCENTRATION(k, i);
        FLUX_RPOM_DECAY(k, i) = 0.001 / DAY * RPOM_CONCENTRATION(k, i);
        CBOD_DECAY_RATE(k, i, 1) = 0.15 / DAY;
      });
      ALGAL_PASS();
      ALGAE_KINETICS(1);
      LABILE_DOM_KINETICS();
      REFRACTORY_DOM_KINETICS();
      LABILE_POM_KINETICS();
      REFRACTORY_POM_KINETICS();
      CBOD_KINETICS(1);
      INORGANIC_CARBON_KINETICS();
      box.each_cell([&](int k, int i) {
        shed += dlt * CELL_VOLUME(k, i) *
                (CELL_ALGAL_EXCRETION_RATE(k, i, 1) + CELL_ALGAL_MORTALITY_RATE(k, i, 1)) *
                ALGAE_CONCENTRATION(k, i, 1);
        for (int c : v) CONSTITUENT_CONCENTRATION(k, i, c) += dlt * KINETIC_SOURCE_SINK(k, i, c);
      });
    }
    // The algae grew on the inorganic carbon of the surface cells.
    EXPECT_GT(ALGAE_CONCENTRATION(2, 2, 1), 0.8);
    EXPECT_LT(TIC_CONCENTRATION(2, 2), 11.5);
    EXPECT_GT(TIC_CONCENTRATION(2, 2), 0.0);
    // Organic matter takes 0.45 of the shed biomass as carbon, the algae lose
    // their own fraction of it.
    EXPECT_NEAR(carbon(algal_carbon) - start, (0.45 - algal_carbon) * shed, 1e-12 * start);
  }
}

}  // namespace
}  // namespace tv
