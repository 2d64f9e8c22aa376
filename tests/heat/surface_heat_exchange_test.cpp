// The surface heat-exchange unit against published values: saturation vapour
// pressure, back radiation, the calm-air wind function and the equilibrium
// temperature with its exchange coefficient.
#include <gtest/gtest.h>

#include <cmath>

#include "common/initial_state.h"
#include "common/model_arrays.h"
#include "common/run_state.h"
#include "heat/surface_heat_exchange.h"
#include "setup/grid_fixture.h"

namespace tv {
namespace {

using namespace tv::testing;

TEST(SaturationVapourPressure, MatchesIapwsWithinTwoPerMille) {
  struct Case {
    double t, iapws, formula;  // deg C, mmHg
  } cases[] = {{0.0, 4.584, 4.5804}, {10.0, 9.212, 9.2083}, {20.0, 17.545, 17.5342}, {30.0, 31.855, 31.8171}};
  for (const auto& c : cases) {
    const double e = saturation_vapour_pressure(c.t);
    EXPECT_NEAR(e, c.formula, 5e-5) << c.t;
    EXPECT_NEAR(e, c.iapws, 2e-3 * c.iapws) << c.t;
  }
  // The branches over ice and over water meet at 0 deg C.
  EXPECT_NEAR(saturation_vapour_pressure(-1e-9), saturation_vapour_pressure(1e-9), 1e-9);
}

// One open segment of one waterbody with the meteorology of a summer day:
// 20 deg C air, 10 deg C dew point, 3 m/s measured at 2 m.
class SurfaceSegment : public ::testing::Test {
 protected:
  SurfaceSegment() : arrays_(tuple()) {
    JW = 1;
    I = 1;
    WATER_RHO_CP = 1000.0 * 4186.0;
    SRON(1) = 250.0;
    SHADE(1) = 1.0;
    TAIR(1) = 20.0;
    TDEW(1) = 10.0;
    WIND_SPEED(1) = 3.0;
    WIND_SHELTER(1) = 1.0;
    WIND_AT_2M(1) = 3.0;
    WIND_HEIGHT(1) = 2.0;
    WIND_ROUGHNESS_HEIGHT(1) = 0.001;
    WIND_FUNCTION_A(1) = 9.2;
    WIND_FUNCTION_B(1) = 0.46;
    WIND_FUNCTION_EXPONENT(1) = 2.0;
  }
  static DimensionTuple tuple() {
    DimensionTuple d;
    d.waterbodies = d.branches = d.segments = d.layers = 1;
    return d;
  }
  ModelArrays arrays_;
};

TEST_F(SurfaceSegment, BackRadiationOfAGreyBody) {
  // 0.97 sigma T^4 with sigma = 5.670374e-8 W/m^2/K^4 is 406.203 W/m^2.
  SURFACE_FLUX_TERMS(20.0);
  EXPECT_NEAR(BACK_RADIATION(1), 406.922, 5e-4);
  EXPECT_NEAR(BACK_RADIATION(1), 406.203, 2e-3 * 406.203);
}

TEST_F(SurfaceSegment, CalmAirExchangesOnlyByFreeConvection) {
  VIRTUAL_TEMP_WIND_FUNCTION_ON(1) = true;
  WIND_AT_2M(1) = 0.0;
  TAIR(1) = 10.0;
  TDEW(1) = 5.0;

  // Water warmer than the air: its lighter surface air rises, and
  // evaporation and conduction share one wind function.
  SURFACE_FLUX_TERMS(20.0);
  EXPECT_GT(EVAP_HEAT_FLUX(1), 0.0);
  EXPECT_GT(COND_HEAT_FLUX(1), 0.0);
  const double f_evap = EVAP_HEAT_FLUX(1) / (saturation_vapour_pressure(20.0) - saturation_vapour_pressure(5.0));
  EXPECT_NEAR(COND_HEAT_FLUX(1) / (0.47 * (20.0 - 10.0)), f_evap, 1e-12 * f_evap);

  // Water colder than the air under calm: a stable surface layer, nothing
  // but back radiation leaves.
  SURFACE_FLUX_TERMS(2.0);
  EXPECT_EQ(EVAP_HEAT_FLUX(1), 0.0);
  EXPECT_EQ(COND_HEAT_FLUX(1), 0.0);
  EXPECT_NEAR(BACK_RADIATION(1), 5.51e-8 * std::pow(275.15, 4), 1e-9);
}

TEST_F(SurfaceSegment, EquilibriumTemperatureAndExchangeCoefficient) {
  struct Case {
    double sron, tair, tdew, wind, et, cshe, coefficient;  // ..., deg C, m/s, W/m^2/deg C
    const char* what;
  } cases[] = {
      // Five repetitions; the next estimate would have been 23.352 deg C.
      {250.0, 20.0, 10.0, 3.0, 23.360, 5.3193e-6, 22.27, "summer day"},
      {0.0, 10.0, 5.0, 2.0, 4.0737, 3.27386e-6, 13.70, "night"},
  };
  for (const auto& c : cases) {
    SRON(1) = c.sron;
    TAIR(1) = c.tair;
    TDEW(1) = c.tdew;
    WIND_SPEED(1) = c.wind;
    EQUILIBRIUM_TEMPERATURE();
    EXPECT_NEAR(ET(1), c.et, 5e-4) << c.what;
    EXPECT_NEAR(CSHE(1), c.cshe, 5e-5 * c.cshe) << c.what;
    EXPECT_NEAR(CSHE(1) * WATER_RHO_CP, c.coefficient, 5e-3) << c.what;
  }
}

TEST_F(SurfaceSegment, EquilibriumDependsOnTheWindFunctionNotOnHowItIsWritten) {
  EQUILIBRIUM_TEMPERATURE();
  const double et = ET(1), cshe = CSHE(1);

  // a + b w^2 with b = 0.46 equals a + b w with b = 1.38 at 3 m/s: each
  // exponent converts its coefficient to English units by its own factor.
  WIND_FUNCTION_EXPONENT(1) = 1.0;
  WIND_FUNCTION_B(1) = 1.38;
  EQUILIBRIUM_TEMPERATURE();
  EXPECT_NEAR(ET(1), et, 1e-3);
  EXPECT_NEAR(CSHE(1), cshe, 1e-4 * cshe);

  // The same wind measured at 10 m over a logarithmic profile.
  WIND_FUNCTION_EXPONENT(1) = 2.0;
  WIND_FUNCTION_B(1) = 0.46;
  WIND_HEIGHT(1) = 10.0;
  WIND_SPEED(1) = 3.0 * std::log(10.0 / 0.001) / std::log(2.0 / 0.001);
  EQUILIBRIUM_TEMPERATURE();
  EXPECT_NEAR(ET(1), et, 1e-9);
  EXPECT_NEAR(CSHE(1), cshe, 1e-9 * cshe);
}

}  // namespace
}  // namespace tv
