// The ice stage alone on a hand-set branch: segments 2 to 4 of one
// waterbody, surface layer 2 of 1 m over two more 1 m layers, 10 m wide and
// 1000 m long cells, water of density 1000.
#include <gtest/gtest.h>

#include <cmath>

#include "common/constants.h"
#include "common/initial_state.h"
#include "common/model_arrays.h"
#include "common/named_views.h"
#include "common/option_flags.h"
#include "common/run_scalars.h"
#include "common/run_state.h"
#include "heat/branch_ice_cover.h"
#include "heat/surface_heat_exchange.h"
#include "heat/waterbody_radiation.h"
#include "setup/grid_fixture.h"

namespace tv {
namespace {

using namespace tv::testing;

constexpr double RHO_L = 916.0 * 333507.0;  // latent heat of ice, J/m^3

class IceCover : public ::testing::Test {
 protected:
  IceCover() : arrays_(tuple()) {
    WATER_RHO_CP = 1000.0 * 4186.0;
    ICE_RHO_CP = 916.0 * 4186.0;
    ICE_RHO_LATENT_HEAT = 916.0 * 333507.0;
    ICE_WORK_1 = ICE_WORK_2 = ICE_WORK_3 = 0.0;
    WINTER_SEASON = false;
    JW = 1;
    KT = 2;
    BRANCH_INDEX = 1;
    CURRENT_UPSTREAM_SEGMENT = 2;
    CURRENT_DOWNSTREAM_SEGMENT = 4;
    DLT = 3600.0;
    ICE_COMPUTATION_ON(1) = true;
    ICE_ALBEDO(1) = 0.25;
    ICE_WATER_HEAT_COEFFICIENT(1) = 10.0;
    ICE_SURFACE_SW_FRACTION(1) = 0.6;
    ICE_SW_EXTINCTION(1) = 0.07;
    ICE_MINIMUM_THICKNESS(1) = 0.05;
    ICE_MAXIMUM_WATER_TEMPERATURE(1) = 1.0;
    // A cold winter night: no sun, -10 deg C air, -12 deg C dew point,
    // 3 m/s at 2 m, a = 9.2, b = 0.46, exponent 2, no cloud.
    TERM(1) = true;
    SW_FROM_FILE(1) = true;
    SRON(1) = 0.0;
    TAIR(1) = -10.0;
    TDEW(1) = -12.0;
    CLOUD(1) = 0.0;
    WIND_FUNCTION_A(1) = 9.2;
    WIND_FUNCTION_B(1) = 0.46;
    WIND_FUNCTION_EXPONENT(1) = 2.0;
    for (int i = 1; i <= 5; ++i) {
      SEGMENT_LENGTH(i) = 1000.0;
      SHADE(i) = 1.0;
      WIND_AT_2M(i) = 3.0;
      KBOT(i) = 4;
      KTI(i) = 2;
      for (int k = 2; k <= 4; ++k) {
        BATHYMETRY_WIDTH(k, i) = CELL_WIDTH(k, i) = 10.0;
        H1(k, i) = H2(k, i) = 1.0;
        RHO(k, i) = 1000.0;
      }
    }
  }
  static DimensionTuple tuple() {
    DimensionTuple d;
    d.waterbodies = d.branches = 1;
    d.segments = 5;
    d.layers = 5;
    return d;
  }
  static void ice(int i, double thickness) {
    ICETH(i) = thickness;
    ICE_COVERED(i) = thickness > 0.0;
    ICE_FREE_FACTOR(i) = thickness > 0.0 ? 0.0 : 1.0;
  }
  // The sky's long wave that balances the surface fluxes of an ice surface
  // at 0 deg C in 0 deg C air: such ice neither grows nor melts at the top.
  static void balanced_sky() {
    TAIR(1) = 0.0;
    TDEW(1) = -2.0;
    I = 3;
    SURFACE_FLUX_TERMS(0.0);
    LONGWAVE_ATM(1) = BACK_RADIATION(3) + EVAP_HEAT_FLUX(3) + COND_HEAT_FLUX(3);
  }
  ModelArrays arrays_;
};

TEST_F(IceCover, DetailedIceFormsFromASupercoolingWorthTheThinnestIce) {
  // A 1 m surface cell needs 0.005 m of ice worth of deficit: -0.3649 deg C.
  struct Case {
    double t2, ice;
  } cases[] = {{-0.5, 0.006851}, {-0.3649, 0.0050001}, {-0.3648, 0.0}, {-0.1, 0.0}};
  DETAILED_ICE(1) = true;
  for (const auto& c : cases) {
    for (int i = 2; i <= 4; ++i) {
      ice(i, 0.0);
      T2(2, i) = c.t2;
      T2(3, i) = T2(4, i) = 0.5;
      HEAT_SOURCE(2, i) = 0.0;
    }
    BRANCH_ENERGY_ICE(1) = 0.0;
    BRANCH_ICE_COVER();
    EXPECT_NEAR(ICETH(3), c.ice, 5e-7) << c.t2;
    EXPECT_EQ(ICE_COVERED(3), c.ice > 0.0) << c.t2;
    EXPECT_EQ(ICE_FREE_FACTOR(3), c.ice > 0.0 ? 0.0 : 1.0) << c.t2;
    // The cell gets its deficit back, 0.5 x RHO/1000 x H2 x area / DLT at
    // -0.5 deg C, and that heat is the latent heat of the new ice.
    const double area = 10.0 * 1000.0;
    EXPECT_NEAR(HEAT_SOURCE(2, 3), c.ice > 0.0 ? -c.t2 * 1000.0 / 1000.0 * 1.0 * area / DLT : 0.0, 1e-12) << c.t2;
    EXPECT_NEAR(HEAT_SOURCE(2, 3) * WATER_RHO_CP * DLT, ICETH(3) * RHO_L * area, 1e-12 * RHO_L * area) << c.t2;
    EXPECT_NEAR(BRANCH_ENERGY_ICE(1), (HEAT_SOURCE(2, 2) + HEAT_SOURCE(2, 3) + HEAT_SOURCE(2, 4)) * DLT,
                1e-14 * BRANCH_ENERGY_ICE(1))
        << c.t2;
  }
  EXPECT_EQ(ICE_WORK_3, 0.0);
}

TEST_F(IceCover, DetailedIceSurfaceSettlesWhereConductionBalancesTheNightLoss) {
  // 0.2 m of ice on water at 0 deg C: the ice surface settles at -8.510 deg C
  // after 76 passes, a net loss of 89.23 W/m^2 against 90.21 W/m^2 conducted,
  // and the ice grows 25.5 mm/day.
  DETAILED_ICE(1) = true;
  WATERBODY_RADIATION();
  for (int i = 2; i <= 4; ++i) ice(i, 0.2);
  BRANCH_ICE_COVER();
  EXPECT_NEAR(ICE_SURFACE_TEMPERATURE, -8.510, 5e-4);
  EXPECT_EQ(ICE_SURFACE_PASSES, 76);
  EXPECT_LE(std::fabs(ICE_SURFACE_IMBALANCE), 1.0);
  EXPECT_NEAR(NET_SURFACE_FLUX(4), -89.23, 5e-3);
  const double conducted = ICE_CONDUCTIVITY * (0.0 - ICE_SURFACE_TEMPERATURE) / 0.2;
  EXPECT_NEAR(conducted, 90.21, 5e-3);
  // Growth by the conducted heat over the latent heat of the ice.
  EXPECT_NEAR((ICETH(3) - 0.2) / DLT * 86400.0, 0.0255, 5e-5);
  EXPECT_NEAR((ICETH(3) - 0.2) * RHO_L / DLT, conducted, 1e-9);
  EXPECT_TRUE(ICE_COVERED(3));
  EXPECT_EQ(ICE_FREE_FACTOR(3), 0.0);
  // No sun and water at the melting point: no heat for the water.
  EXPECT_EQ(HEAT_SOURCE(2, 3), 0.0);
  EXPECT_EQ(BRANCH_ENERGY_ICE(1), 0.0);
}

TEST_F(IceCover, DetailedIceSurfaceIterationPaths) {
  // Thick ice loses more at the air temperature than it conducts: the first
  // imbalance is below -1 W/m^2 and the surface keeps cooling below the air.
  // Without wind and with 30 m of ice the balance is too slow to close in
  // the 499 passes allowed, and the iteration stops where it is.
  DETAILED_ICE(1) = true;
  WATERBODY_RADIATION();
  struct Case {
    double thickness, a, b;
    bool settles;
  } cases[] = {{1.0, 9.2, 0.46, true}, {30.0, 0.0, 0.0, false}};
  for (const auto& c : cases) {
    WIND_FUNCTION_A(1) = c.a;
    WIND_FUNCTION_B(1) = c.b;
    for (int i = 2; i <= 4; ++i) ice(i, c.thickness);
    I = 3;
    SURFACE_FLUX_TERMS(TAIR(1));
    const double first = LONGWAVE_ATM(1) - BACK_RADIATION(3) - EVAP_HEAT_FLUX(3) - COND_HEAT_FLUX(3) +
                         ICE_CONDUCTIVITY * (0.0 - TAIR(1)) / c.thickness;
    ASSERT_LT(first, -1.0) << c.thickness;
    BRANCH_ICE_COVER();
    EXPECT_LT(ICE_SURFACE_TEMPERATURE, TAIR(1) - 1.0) << c.thickness;
    EXPECT_EQ(std::fabs(ICE_SURFACE_IMBALANCE) <= 1.0, c.settles) << c.thickness;
    if (c.settles) {
      EXPECT_LT(ICE_SURFACE_PASSES, 499) << c.thickness;
    } else {
      EXPECT_EQ(ICE_SURFACE_PASSES, 499) << c.thickness;
    }
    // It still grows by what it conducts at the temperature reached.
    EXPECT_NEAR((ICETH(3) - c.thickness) * RHO_L / DLT,
                ICE_CONDUCTIVITY * (0.0 - ICE_SURFACE_TEMPERATURE) / c.thickness, 1e-9) << c.thickness;
  }
}

TEST_F(IceCover, DetailedIceSurfaceAboveMeltingMeltsTheTopAndGrowsNothing) {
  // A spring day: sun on 0.3 m of ice in 8 deg C air. The surface balance
  // lies above 0 deg C; the top melts by the heat of half the ice at half
  // the surface excess, the surface is reset to 0 and nothing grows.
  DETAILED_ICE(1) = true;
  SRON(1) = 700.0;
  TAIR(1) = 8.0;
  TDEW(1) = 6.0;
  WATERBODY_RADIATION();
  for (int i = 2; i <= 4; ++i) ice(i, 0.3);
  BRANCH_ICE_COVER();
  EXPECT_EQ(ICE_SURFACE_TEMPERATURE, 0.0);
  const double melt = 0.3 - ICETH(3);
  EXPECT_GT(melt, 0.0);
  // The surface temperature the melt stands for closes the ice-surface
  // balance within its 1 W/m^2.
  const double ts = melt * ICE_RHO_LATENT_HEAT / (ICE_RHO_CP * 0.25 * 0.3);
  I = 3;
  SURFACE_FLUX_TERMS(ts);
  const double net = SRON(1) / 0.94 * (1.0 - 0.25) * 0.6 + LONGWAVE_ATM(1) - BACK_RADIATION(3) - EVAP_HEAT_FLUX(3) -
                     COND_HEAT_FLUX(3);
  EXPECT_LE(std::fabs(net + ICE_CONDUCTIVITY * (0.0 - ts) / 0.3), 1.0 + 1e-6) << ts;
  EXPECT_GT(ts, 0.0);
  // The short wave that passes the ice warms the surface cell alone.
  const double passed = 700.0 / 0.94 * (1.0 - 0.25) * (1.0 - 0.6) * std::exp(-0.07 * 0.3);
  EXPECT_NEAR(HEAT_SOURCE(2, 3) * WATER_RHO_CP / (10.0 * 1000.0), passed, 1e-9);
  EXPECT_EQ(HEAT_SOURCE(3, 3), 0.0);
  EXPECT_NEAR(BRANCH_ENERGY_ICE(1), 3.0 * HEAT_SOURCE(2, 3) * DLT, 1e-9);
}

TEST_F(IceCover, DetailedIceThinnerThanTheLimitIsRemoved) {
  // Warm water under a balanced ice surface melts 0.001 m off 0.005 m of
  // ice; the 0.004 m left are removed and the surface opens. The water gives
  // up the heat of the melt only.
  DETAILED_ICE(1) = true;
  balanced_sky();
  const double t2 = 0.001 * RHO_L / (DLT * ICE_WATER_HEAT_COEFFICIENT(1));
  for (int i = 2; i <= 4; ++i) {
    ice(i, 0.005);
    T2(2, i) = t2;
  }
  BRANCH_ICE_COVER();
  EXPECT_EQ(ICE_SURFACE_PASSES, 1);
  EXPECT_EQ(ICETH(3), 0.0);
  EXPECT_FALSE(ICE_COVERED(3));
  EXPECT_EQ(ICE_FREE_FACTOR(3), 1.0);
  EXPECT_NEAR(HEAT_SOURCE(2, 3), 2.392e-7 * ICE_WATER_HEAT_COEFFICIENT(1) * (0.0 - t2) * 10.0 * 1000.0, 1e-15);
  // 2.392e-7 stands for 1 / WATER_RHO_CP: the heat is the melt's latent heat
  // to within 0.2 %.
  EXPECT_NEAR(-HEAT_SOURCE(2, 3) * 4186000.0 * DLT, 0.001 * RHO_L * 10.0 * 1000.0, 2e-3 * 0.001 * RHO_L * 1e4);
}

TEST_F(IceCover, WinterRuleRemovesIceOfWarmSegmentsOfAnUncoveredBranch) {
  // Segment 3 carries 0.1 m of ice on a balanced surface over water at
  // 0 deg C, warmer below when it is not cold; the branch is covered when
  // segments 2 and 4 carry at least the minimum 0.05 m too.
  DETAILED_ICE(1) = true;
  balanced_sky();
  struct Case {
    bool branch_covered, cold, winter, kept;
  } cases[] = {
      {true, true, true, true},    {true, false, true, true},   {false, true, true, true},
      {false, false, true, false}, {true, true, false, true},   {true, false, false, true},
      {false, true, false, true},  {false, false, false, true},
  };
  for (const auto& c : cases) {
    WINTER_SEASON = c.winter;
    for (int i = 2; i <= 4; ++i) {
      ice(i, i == 3 || c.branch_covered ? 0.1 : 0.04);
      for (int k = 2; k <= 4; ++k) {
        T2(k, i) = 0.0;
        HEAT_SOURCE(k, i) = 0.0;
      }
    }
    T2(4, 3) = c.cold ? 1.0 : 1.5;  // the limit is 1 deg C
    BRANCH_ENERGY_ICE(1) = 0.0;
    BRANCH_ICE_COVER();
    const char* what = c.branch_covered ? (c.cold ? "covered, cold" : "covered, warm")
                                        : (c.cold ? "uncovered, cold" : "uncovered, warm");
    EXPECT_EQ(BRANCH_ICE_COVERED(1), c.branch_covered) << what << " " << c.winter;
    EXPECT_EQ(SEGMENT_ICE_COLD(3), c.cold) << what << " " << c.winter;
    EXPECT_EQ(ICETH(3), c.kept ? 0.1 : 0.0) << what << " " << c.winter;
    EXPECT_EQ(ICE_COVERED(3), c.kept) << what << " " << c.winter;
    EXPECT_EQ(ICE_FREE_FACTOR(3), c.kept ? 0.0 : 1.0) << what << " " << c.winter;
    // The ice goes without a heat term.
    EXPECT_EQ(HEAT_SOURCE(2, 3), 0.0) << what << " " << c.winter;
    EXPECT_EQ(BRANCH_ENERGY_ICE(1), 0.0) << what << " " << c.winter;
  }
}

// The simple method on segment 3 of the same branch.
class SimpleIce : public IceCover {
 protected:
  SimpleIce() {
    DETAILED_ICE(1) = false;
    for (int i = 2; i <= 4; ++i) ice(i, 0.0);
  }
  // n steps of the stage, with the cell's heat source cleared between steps
  // as the end of the step clears it; returns the heat the water gave up.
  static double steps(int n) {
    double heat = 0.0;
    for (int s = 0; s < n; ++s) {
      HEAT_SOURCE(2, 3) = 0.0;
      BRANCH_ICE_COVER();
      heat += HEAT_SOURCE(2, 3) * DLT;
    }
    return heat;
  }
};

TEST_F(SimpleIce, GrowsByTheClassicalLawWithAnAirSideResistance) {
  // Air-side coefficient 20 W/m^2/deg C (CSHE 4.7740e-6 m/s), ET -10 deg C,
  // water at 0 deg C, from 0.01 m in steps of 1 h: after 30 days the root of
  // h^2/(2k) + h/h_a = dT t/(rho_i L) + const.
  ET(3) = -10.0;
  CSHE(3) = 4.7740e-6;
  ice(3, 0.01);
  const double h_a = 0.2367 * CSHE(3) / 5.65e-8;
  ASSERT_NEAR(h_a, 20.0, 1e-3);
  const double k = ICE_CONDUCTIVITY;
  const double rhs = 10.0 * 30.0 * 86400.0 / RHO_L + 0.01 * 0.01 / (2.0 * k) + 0.01 / h_a;
  const double law = -k / h_a + std::sqrt(k * k / (h_a * h_a) + 2.0 * k * rhs);
  ASSERT_NEAR(law, 0.5049, 5e-5);
  // Without the air-side resistance the same 30 days would give 0.600 m.
  ASSERT_NEAR(std::sqrt(2.0 * k * (rhs - 0.01 / h_a)), 0.600, 5e-4);

  EXPECT_EQ(steps(30 * 24), 0.0);  // water at the melting point gives nothing
  EXPECT_NEAR(ICETH(3), law, 0.005 * law);
  EXPECT_TRUE(ICE_COVERED(3));
  EXPECT_EQ(ICE_FREE_FACTOR(3), 0.0);
}

TEST_F(SimpleIce, WarmWaterThinsTheIceToZeroAndOpensTheSurface) {
  struct Case {
    double et, t2;
  } cases[] = {{0.0, 2.0}, {3.0, 0.5}};
  for (const auto& c : cases) {
    ET(3) = c.et;
    CSHE(3) = 4.7740e-6;
    ice(3, 0.02);
    for (int k = 2; k <= 4; ++k) T2(k, 3) = c.t2;
    double last = ICETH(3);
    int s = 0;
    for (; s < 2000 && ICE_COVERED(3); ++s) {
      HEAT_SOURCE(2, 3) = 0.0;
      BRANCH_ICE_COVER();
      EXPECT_LT(ICETH(3), last) << c.et << " " << s;
      EXPECT_GE(ICETH(3), 0.0) << c.et << " " << s;
      // While ice lies the water gives up 1 W/m^2 per degree.
      if (ICE_COVERED(3)) {
        EXPECT_NEAR(HEAT_SOURCE(2, 3), 2.392e-7 * (0.0 - c.t2) * 10.0 * 1000.0, 1e-15) << c.et << " " << s;
      }
      last = ICETH(3);
    }
    EXPECT_LT(s, 2000) << c.et;
    EXPECT_EQ(ICETH(3), 0.0) << c.et;
    EXPECT_EQ(ICE_FREE_FACTOR(3), 1.0) << c.et;
    EXPECT_EQ(HEAT_SOURCE(2, 3), 0.0) << c.et;  // the open water's last step
    // Open water above freezing stays open.
    steps(10);
    EXPECT_EQ(ICETH(3), 0.0) << c.et;
  }
}

TEST_F(SimpleIce, WithoutAnExchangeCoefficientOnlyTheWaterSideCounts) {
  // CSHE 0 is an infinite air-side resistance: ET, however cold, grows no
  // ice; supercooled water grows it at 1 W/m^2 per degree.
  ET(3) = -20.0;
  CSHE(3) = 0.0;
  T2(2, 3) = 0.0;
  steps(24);
  EXPECT_EQ(ICETH(3), 0.0);
  EXPECT_FALSE(ICE_COVERED(3));
  T2(2, 3) = -1.0;
  steps(1);
  EXPECT_EQ(ICETH(3), DLT * (0.0 - (-1.0 - 0.0)) / ICE_RHO_LATENT_HEAT);
  EXPECT_TRUE(ICE_COVERED(3));
  EXPECT_EQ(ICE_FREE_FACTOR(3), 0.0);
  EXPECT_EQ(HEAT_SOURCE(2, 3), 2.392e-7 * (0.0 - -1.0) * 10.0 * 1000.0);
}

}  // namespace
}  // namespace tv
