// The two surface stages of the temperature step on a hand-set branch: the
// sky's long wave, the root of the term-by-term balance, and the booking of
// the surface heat into the surface cells and the branch energy budget.
// Branch 1 runs over segments 2 and 3 (boundary segments 1 and 4), surface
// layer 2, 8 m wide and 500 m long cells.
#include <gtest/gtest.h>

#include <cmath>

#include "common/constants.h"
#include "common/initial_state.h"
#include "common/model_arrays.h"
#include "common/named_views.h"
#include "common/run_state.h"
#include "heat/clear_sky_short_wave.h"
#include "heat/segment_surface_exchange.h"
#include "heat/waterbody_radiation.h"
#include "setup/grid_fixture.h"

namespace tv {
namespace {

using namespace tv::testing;

constexpr double SIGMA = 5.670374419e-8;  // Stefan-Boltzmann, W/m^2/K^4

class SurfaceStages : public ::testing::Test {
 protected:
  SurfaceStages() : arrays_(tuple()) {
    WATER_RHO_CP = 1000.0 * 4186.0;
    JW = 1;
    KT = 2;
    BRANCH_INDEX = 1;
    JDAY = 172.5;
    DLT = 300.0;
    waterbody(1, 1, 1, 90.0, 1);
    branch(1, 2, 3);
    CUS(1) = CURRENT_UPSTREAM_SEGMENT = 2;
    CURRENT_DOWNSTREAM_SEGMENT = 3;
    LATITUDE(1) = 45.0;
    LONGITUDE(1) = 90.0;
    // Summer-day meteorology, 3 m/s at 2 m, a = 9.2, b = 0.46, exponent 2.
    TAIR(1) = 20.0;
    TDEW(1) = 10.0;
    CLOUD(1) = 0.0;
    WIND_SPEED(1) = 3.0;
    WIND_HEIGHT(1) = 2.0;
    WIND_ROUGHNESS_HEIGHT(1) = 0.001;
    WIND_FUNCTION_A(1) = 9.2;
    WIND_FUNCTION_B(1) = 0.46;
    WIND_FUNCTION_EXPONENT(1) = 2.0;
    for (int i = 1; i <= 4; ++i) {
      SEGMENT_LENGTH(i) = 500.0;
      CELL_WIDTH(2, i) = CELL_WIDTH(3, i) = 8.0;
      ELWS(i) = 100.0;
      SEGMENT_ORIENTATION(i) = PI / 2.0;
      WIND_SHELTER(i) = 1.0;
      WIND_AT_2M(i) = 3.0;
      SHADE(i) = 1.0;
      T2(2, i) = 15.0;
      T2(3, i) = 12.0;
    }
  }
  static DimensionTuple tuple() {
    DimensionTuple d;
    d.waterbodies = d.branches = 1;
    d.segments = 4;
    d.layers = 3;
    return d;
  }
  // Short wave from the file, as the meteorology input leaves it.
  static void short_wave_from_file(double sron) {
    SW_FROM_FILE(1) = true;
    SRON(1) = sron;
  }
  // Both stages over the branch, as the temperature step runs them.
  static void run_stages() {
    WATERBODY_RADIATION();
    for (I = CURRENT_UPSTREAM_SEGMENT; I <= CURRENT_DOWNSTREAM_SEGMENT; ++I) SEGMENT_SURFACE_EXCHANGE();
  }
  // Net surface flux of segment 2 (W/m^2) at the surface temperature ts.
  static double net_flux(double ts) {
    T2(KT, 2) = ts;
    I = 2;
    SEGMENT_SURFACE_EXCHANGE();
    return NET_SURFACE_FLUX(2);
  }
  // Surface temperature where f vanishes between lo and hi (f(lo) > 0).
  template <class F>
  static double root(F f, double lo, double hi) {
    for (int it = 0; it < 80; ++it) {
      const double mid = 0.5 * (lo + hi);
      (f(mid) > 0.0 ? lo : hi) = mid;
    }
    return 0.5 * (lo + hi);
  }
  // The same budget written with published forms: the sky's long wave by
  // the emissivity 9.37e-6 T^2, grey-body back radiation, the wind function
  // 9.2 + 0.46 w^2 with 0.47 of it per degree for conduction, and the Magnus
  // vapour pressure 4.596 exp(17.27 t/(t + 237.3)) mmHg.
  static double published_net_flux(double ts, double sw, double ta, double td, double w) {
    auto e = [](double t) { return 4.596 * std::exp(17.27 * t / (t + 237.3)); };
    const double tak = ta + 273.15, tsk = ts + 273.15;
    const double f = 9.2 + 0.46 * w * w;
    return sw + 0.97 * 9.37e-6 * tak * tak * SIGMA * std::pow(tak, 4) - 0.97 * SIGMA * std::pow(tsk, 4) -
           f * (e(ts) - e(td)) - f * 0.47 * (ts - ta);
  }
  ModelArrays arrays_;
};

TEST_F(SurfaceStages, LongWaveOfTheSky) {
  TERM(1) = true;
  struct Case {
    double tair, cloud, longwave, tolerance;
  } cases[] = {
      {10.0, 0.0, 265.440, 5e-4}, {10.0, 10.0, 310.564, 5e-4},
      {5.0, 0.0, 238.529, 5e-4},  // at exactly 5 deg C the sixth-power form
      {4.999, 0.0, 242.774, 5e-4}, {-10.0, 0.0, 198.28, 5e-3},
  };
  for (const auto& c : cases) {
    TAIR(1) = c.tair;
    CLOUD(1) = c.cloud;
    WATERBODY_RADIATION();
    EXPECT_NEAR(LONGWAVE_ATM(1), c.longwave, c.tolerance) << c.tair << " " << c.cloud;
  }
  // Full cloud raises the clear sky by 1.17.
  TAIR(1) = 10.0;
  CLOUD(1) = 0.0;
  WATERBODY_RADIATION();
  const double clear = LONGWAVE_ATM(1);
  CLOUD(1) = 10.0;
  WATERBODY_RADIATION();
  EXPECT_NEAR(LONGWAVE_ATM(1) / clear, 1.17, 1e-15);

  // The clear sky against the published emissivity 9.37e-6 T^2 (T in K).
  CLOUD(1) = 0.0;
  for (double ta : {10.0, 20.0, 30.0}) {
    TAIR(1) = ta;
    WATERBODY_RADIATION();
    const double t = ta + 273.15;
    const double published = 9.37e-6 * t * t * SIGMA * std::pow(t, 4);
    EXPECT_NEAR(LONGWAVE_ATM(1) / 0.97, published, 1e-3 * published) << ta;
  }
}

TEST_F(SurfaceStages, WhichWaterbodiesTakeTheSkysRadiation) {
  struct Case {
    bool term, detailed_ice, sw_from_file, computes_longwave;
    const char* what;
  } cases[] = {
      {true, false, false, true, "term-by-term"},
      {false, true, false, true, "equilibrium with the detailed ice balance"},
      {false, false, false, false, "equilibrium"},
      {false, false, true, false, "equilibrium, short wave from the file"},
  };
  CLEAR_SKY_SHORT_WAVE(JDAY);
  const double clear_sky = SRON(1);
  ASSERT_GT(clear_sky, 800.0);
  for (const auto& c : cases) {
    TERM(1) = c.term;
    DETAILED_ICE(1) = c.detailed_ice;
    SW_FROM_FILE(1) = c.sw_from_file;
    SRON(1) = 612.5;
    LONGWAVE_ATM(1) = -1.0;
    WATERBODY_RADIATION();
    EXPECT_EQ(SRON(1), c.sw_from_file ? 612.5 : clear_sky) << c.what;
    EXPECT_EQ(LONGWAVE_ATM(1) != -1.0, c.computes_longwave) << c.what;
    if (c.computes_longwave) {
      EXPECT_NEAR(LONGWAVE_ATM(1), 5.31e-13 * std::pow(293.15, 6) * 0.97, 1e-9) << c.what;
    }
  }
}

TEST_F(SurfaceStages, TermByTermBalanceSettlesWhereItsBudgetVanishes) {
  TERM(1) = true;
  struct Case {
    double sw, tair, tdew, wind, root, published_root;
    const char* what;
  } cases[] = {
      {250.0, 20.0, 10.0, 3.0, 22.163, 22.178, "250 W/m^2 of short wave"},
      {0.0, 10.0, 5.0, 2.0, 2.352, 2.406, "night"},
  };
  for (const auto& c : cases) {
    short_wave_from_file(c.sw);
    TAIR(1) = c.tair;
    TDEW(1) = c.tdew;
    WIND_AT_2M(2) = c.wind;
    WATERBODY_RADIATION();
    const double ts = root(net_flux, -5.0, 40.0);
    const double pub = root([&](double t) { return published_net_flux(t, c.sw, c.tair, c.tdew, c.wind); }, -5.0, 40.0);
    EXPECT_NEAR(ts, c.root, 5e-4) << c.what;
    EXPECT_NEAR(pub, c.published_root, 5e-4) << c.what;
    EXPECT_NEAR(ts, pub, 0.1) << c.what;
    if (c.sw > 0.0) {
      // Slope of the balance at its root: 28.21 W/m^2/deg C (published 28.27).
      const double slope = (net_flux(ts - 0.01) - net_flux(ts + 0.01)) / 0.02;
      const double published = (published_net_flux(ts - 0.01, c.sw, c.tair, c.tdew, c.wind) -
                                published_net_flux(ts + 0.01, c.sw, c.tair, c.tdew, c.wind)) /
                               0.02;
      EXPECT_NEAR(slope, 28.21, 5e-3);
      EXPECT_NEAR(slope, published, 0.01 * published);
    }
  }
}

TEST_F(SurfaceStages, SurfaceHeatIsBookedInTheBranchBudget) {
  // Both methods: every joule put into a surface cell is in
  // BRANCH_ENERGY_SURFACE, DLT times over, and only the surface cells change.
  for (bool term : {true, false}) {
    TERM(1) = term;
    short_wave_from_file(250.0);
    for (int i = 1; i <= 4; ++i)
      for (int k = 1; k <= 3; ++k) HEAT_SOURCE(k, i) = 0.0;
    BRANCH_ENERGY_SURFACE(1) = 1234.5;
    for (int i = 1; i <= 4; ++i) NET_SURFACE_FLUX(i) = SW_SURFACE(i) = -1.0;
    LONGWAVE_ATM(1) = -1.0;
    T2(2, 3) = 30.0;  // warmer than the balance: it loses heat

    run_stages();

    double budget = 1234.5;
    for (int i = 2; i <= 3; ++i) budget += HEAT_SOURCE(2, i) * DLT;
    EXPECT_EQ(BRANCH_ENERGY_SURFACE(1), budget) << term;
    EXPECT_GT(HEAT_SOURCE(2, 2), 0.0) << term;
    EXPECT_LT(HEAT_SOURCE(2, 3), 0.0) << term;
    for (int i = 1; i <= 4; ++i)
      for (int k = 1; k <= 3; ++k)
        if (k != 2 || i == 1 || i == 4) {
          EXPECT_EQ(HEAT_SOURCE(k, i), 0.0) << term << " " << k << " " << i;
        }

    for (int i = 2; i <= 3; ++i) {
      const double area = CELL_WIDTH(2, i) * SEGMENT_LENGTH(i);
      if (term) {
        // The net flux, W/m^2, over the volumetric heat capacity.
        EXPECT_EQ(SW_SURFACE(i), 250.0);
        EXPECT_NEAR(HEAT_SOURCE(2, i) * WATER_RHO_CP / area, NET_SURFACE_FLUX(i), 1e-12 * 250.0);
      } else {
        // Relaxation towards ET at the rate CSHE; the radiation and net flux
        // of the term-by-term balance stay untouched.
        EXPECT_NEAR(HEAT_SOURCE(2, i), (ET(i) - T2(2, i)) * CSHE(i) * area, 1e-15 * area);
        EXPECT_EQ(LONGWAVE_ATM(1), -1.0);
        EXPECT_EQ(SW_SURFACE(i), -1.0);
        EXPECT_EQ(NET_SURFACE_FLUX(i), -1.0);
      }
    }
    T2(2, 3) = 15.0;
  }
}

TEST_F(SurfaceStages, IceCoveredSegmentIsShadedButGetsNoSurfaceTerm) {
  // Trees on the left bank shade both segments; segment 3 lies under ice.
  for (int i = 2; i <= 3; ++i) {
    SHADE_CALC(i) = true;
    SHADE(i) = -1.0;
    TREE_TOP_ELEVATION_LEFT(i) = 120.0;
    VEGETATION_DISTANCE_LEFT(i) = 4.0;
    SHADE_DENSITY_LEFT(i) = 0.8;
    ET(i) = CSHE(i) = EVAP_HEAT_FLUX(i) = -1.0;
  }
  ICE_COVERED(3) = true;
  for (bool term : {false, true}) {
    TERM(1) = term;
    HEAT_SOURCE(2, 2) = HEAT_SOURCE(2, 3) = 0.0;
    BRANCH_ENERGY_SURFACE(1) = 0.0;
    run_stages();
    EXPECT_GT(SHADE(2), 0.0) << term;
    EXPECT_LT(SHADE(2), 1.0) << term;
    EXPECT_EQ(SHADE(3), SHADE(2)) << term;
    EXPECT_EQ(HEAT_SOURCE(2, 3), 0.0) << term;
    EXPECT_EQ(BRANCH_ENERGY_SURFACE(1), HEAT_SOURCE(2, 2) * DLT) << term;
    // Without the simple ice method, which reads them, a covered segment
    // keeps the equilibrium values of its last open step.
    EXPECT_EQ(ET(3), -1.0) << term;
    EXPECT_EQ(CSHE(3), -1.0) << term;
    EXPECT_EQ(EVAP_HEAT_FLUX(3), -1.0) << term;
  }
}

TEST_F(SurfaceStages, SimpleIceTakesTheEquilibriumOfTheStepsWeatherUnderEitherMethod) {
  // The equilibrium values of this weather, as an open segment of an
  // equilibrium waterbody gets them.
  short_wave_from_file(300.0);
  TERM(1) = false;
  run_stages();
  const double et = ET(2), cshe = CSHE(2);
  ASSERT_GT(et, 15.0);
  ASSERT_GT(cshe, 0.0);
  ICE_COMPUTATION_ON(1) = true;
  ICE_COVERED(3) = true;
  for (bool detailed : {false, true})
    for (bool term : {false, true}) {
      DETAILED_ICE(1) = detailed;
      TERM(1) = term;
      for (int i = 2; i <= 3; ++i) ET(i) = CSHE(i) = -1.0;
      HEAT_SOURCE(2, 2) = HEAT_SOURCE(2, 3) = 0.0;
      BRANCH_ENERGY_SURFACE(1) = 0.0;
      run_stages();
      // Open and covered alike under the simple method; the detailed method
      // reads neither, and an open segment gets them only from its own
      // method.
      const bool open_et = !term, covered_et = !detailed;
      EXPECT_EQ(ET(2), open_et || !detailed ? et : -1.0) << term << detailed;
      EXPECT_EQ(CSHE(2), open_et || !detailed ? cshe : -1.0) << term << detailed;
      EXPECT_EQ(ET(3), covered_et ? et : -1.0) << term << detailed;
      EXPECT_EQ(CSHE(3), covered_et ? cshe : -1.0) << term << detailed;
      // The open segment's budget is that of its method alone; the covered
      // one gets no surface term.
      EXPECT_EQ(HEAT_SOURCE(2, 3), 0.0) << term << detailed;
      EXPECT_EQ(BRANCH_ENERGY_SURFACE(1), HEAT_SOURCE(2, 2) * DLT) << term << detailed;
      if (!term) {
        EXPECT_EQ(HEAT_SOURCE(2, 2), (et - T2(2, 2)) * cshe * 8.0 * 500.0) << detailed;
      }
    }
}

}  // namespace
}  // namespace tv
