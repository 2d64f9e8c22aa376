// Generic constituents and suspended solids: decay against the continuous law
// and theta^(T - 20), settling that keeps or loses mass as it should, a rising
// constituent that stays in its column, and the wind waves against the
// forecasting figures and the dispersion relation.
#include <gtest/gtest.h>

#include <cmath>

#include "common/constants.h"
#include "kinetics/generic_constituent_kinetics.h"
#include "kinetics/suspended_solids_kinetics.h"
#include "kinetics_fixture.h"

namespace tv {
namespace {

using namespace tv::testing;

constexpr double DAY = 86400.0;

// What the transport's explicit update and vertical solve make of a cell when
// no water moves (no face fluxes, no sources, no diffusion, a tridiagonal row
// of diagonal 1): the stored amount over the step, plus the kinetic term
// times DLT; the end of the step then stores the value clamped at zero.
void still_water_step() {
  KineticsBranch::each_cell([](int k, int i) {
    for (int jc = 1; jc <= NCONSTITUENTS; ++jc) {
      const double old = CONSTITUENT_CONCENTRATION_OLD(k, i, jc);
      const double value =
          (old * CELL_AREA(k, i) / DLT) * DLT / CELL_AREA_NEW(k, i) + KINETIC_SOURCE_SINK(k, i, jc) * DLT;
      CONSTITUENT_CONCENTRATION_NEW(k, i, jc) = value;
      CONSTITUENT_CONCENTRATION_OLD(k, i, jc) = value;
      CONSTITUENT_CONCENTRATION(k, i, jc) = std::max(0.0, value);
    }
  });
}

void fill(int jc, double c) {
  KineticsBranch::each_cell(
      [&](int k, int i) { CONSTITUENT_CONCENTRATION(k, i, jc) = CONSTITUENT_CONCENTRATION_OLD(k, i, jc) = c; });
}

// Mass per second that the kinetic term of state variable jc adds to segment i, g/s.
double column_rate(int jc, int i) {
  double m = 0.0;
  for (int k = KT; k <= KBOT(i); ++k) m += KINETIC_SOURCE_SINK(k, i, jc) * CELL_VOLUME(k, i);
  return m;
}

TEST(GenericConstituent, FirstOrderDecayFollowsTheContinuousLawAtEachCadence) {
  // 1 g/m^3, 0.1 per day, theta 0, DLT 3600 s, 240 steps: the rate of a pass
  // held for one or three steps.
  for (auto [interval, want] : {std::pair{1, 0.367112}, {3, 0.365568}}) {
    KineticsBranch b(2, 1.0, {10.0, 10.0}, 1000.0, {.generic = 1});
    GENERIC_FIRST_ORDER_DECAY_RATE(1) = 0.1 / DAY;
    fill(GENERIC_FIRST_INDEX, 1.0);
    for (int n = 0; n < 240; ++n) {
      if (n % interval == 0) GENERIC_CONSTITUENT_KINETICS(1);
      still_water_step();
    }
    const double c = GENERIC_CONSTITUENTS_CONCENTRATION(3, 2, 1);
    EXPECT_NEAR(c, want, 5e-7) << "interval " << interval;
    // Explicit steps: within the first-order error of the held rate.
    EXPECT_NEAR(c, std::exp(-1.0), 1e-3 * interval);
  }
}

TEST(GenericConstituent, ThetaScalesBothDecaysAroundTwentyDegrees) {
  // Coliforms, 1.4 per day at 20 deg C, theta 1.04; theta 0 leaves the rates unscaled.
  struct Case {
    double theta, t, per_day;
  };
  for (const Case& c :
       {Case{1.04, 10.0, 0.945790}, Case{1.04, 20.0, 1.4}, Case{1.04, 25.0, 1.703314}, Case{0.0, 5.0, 1.4}}) {
    KineticsBranch b(1, 1.0, {10.0}, 1000.0, {.generic = 1});
    GENERIC_TEMPERATURE_COEFFICIENT(1) = c.theta;
    GENERIC_FIRST_ORDER_DECAY_RATE(1) = 1.4 / DAY;
    GENERIC_ZERO_ORDER_DECAY_RATE(1) = 0.5 / DAY;
    KineticsBranch::temperature(c.t);
    fill(GENERIC_FIRST_INDEX, 2.0);
    GENERIC_CONSTITUENT_KINETICS(1);
    const double f = c.per_day / 1.4;
    const double ss = GENERIC_CONSTITUENTS_SOURCE_SINK(2, 2, 1);
    EXPECT_NEAR((-ss - 0.5 / DAY * f) / 2.0 * DAY, c.per_day, 5e-7 * c.per_day) << c.theta << " at " << c.t;
    // One day of it: C/C0 against the continuous law, 24 steps of 1 h.
    if (c.theta != 0.0) {
      GENERIC_ZERO_ORDER_DECAY_RATE(1) = 0.0;
      fill(GENERIC_FIRST_INDEX, 1.0);
      for (int n = 0; n < 24; ++n) {
        GENERIC_CONSTITUENT_KINETICS(1);
        still_water_step();
      }
      const double want = c.t == 10.0 ? 0.381010 : c.t == 20.0 ? 0.236338 : 0.170883;
      EXPECT_NEAR(GENERIC_CONSTITUENTS_CONCENTRATION(2, 2, 1), want, 5e-7) << c.t;
    }
  }
}

TEST(GenericConstituent, SettlingLeavesThroughTheBedAndRisingStaysInTheColumn) {
  // A closed column whose widths narrow downwards.
  KineticsBranch b(1, 1.0, {20.0, 14.0, 9.0, 5.0, 2.0}, 800.0, {.generic = 1});
  KineticsBranch::each_cell([](int k, int i) { GENERIC_CONSTITUENTS_CONCENTRATION(k, i, 1) = 0.5 + 0.3 * k; });
  const double xb = GENERIC_CONSTITUENTS_CONCENTRATION(6, 2, 1);

  // Rising at 1 m/day: the terms x volume add up to nothing.
  GENERIC_SETTLING_RATE(1) = -1.0 / DAY;
  GENERIC_CONSTITUENT_KINETICS(1);
  double gross = 0.0;
  for (int k = KT; k <= KBOT(2); ++k) gross += std::fabs(GENERIC_CONSTITUENTS_SOURCE_SINK(k, 2, 1) * CELL_VOLUME(k, 2));
  EXPECT_NEAR(column_rate(GENERIC_FIRST_INDEX, 2), 0.0, 1e-15 * gross);
  EXPECT_GT(GENERIC_CONSTITUENTS_SOURCE_SINK(2, 2, 1), 0.0);

  // Settling at 1 m/day: the column loses what leaves its bottom cell.
  GENERIC_SETTLING_RATE(1) = 1.0 / DAY;
  GENERIC_CONSTITUENT_KINETICS(1);
  EXPECT_LT(GENERIC_CONSTITUENTS_SOURCE_SINK(2, 2, 1), 0.0);
  EXPECT_NEAR(GENERIC_CONSTITUENTS_SOURCE_SINK(6, 2, 1),
              1.0 / DAY * (GENERIC_CONSTITUENTS_CONCENTRATION(5, 2, 1) - xb) * 2.0 / CELL_AREA(6, 2), 1e-20);
}

TEST(GenericConstituent, ARisingConstituentGathersAtTheSurfaceWithItsMass) {
  // Five 1 m cells at 1 g/m^3, rising at 1 m/day, DLT 3600 s, ten days.
  KineticsBranch b(1, 1.0, {10.0, 10.0, 10.0, 10.0, 10.0}, 1000.0, {.generic = 1});
  GENERIC_SETTLING_RATE(1) = -1.0 / DAY;
  fill(GENERIC_FIRST_INDEX, 1.0);
  for (int n = 0; n < 240; ++n) {
    GENERIC_CONSTITUENT_KINETICS(1);
    still_water_step();
  }
  double mass = 0.0;
  for (int k = 2; k <= 6; ++k) mass += GENERIC_CONSTITUENTS_CONCENTRATION(k, 2, 1);
  EXPECT_NEAR(GENERIC_CONSTITUENTS_CONCENTRATION(2, 2, 1), 4.987881, 5e-7);
  EXPECT_NEAR(GENERIC_CONSTITUENTS_CONCENTRATION(6, 2, 1), 0.000037, 5e-7);
  EXPECT_NEAR(mass, 5.0, 1e-13);
}

TEST(GenericConstituent, AVelocityBeyondACellPerStepMovesAtMostTheCellsContent) {
  // Five 1 m cells at 1 g/m^3 and steps of 3600 s, against velocities that
  // would carry 42 m (1000 m/day) or far more through a face within one
  // step: each cell gives at most what it holds, so the content moves one
  // cell per step, rising to the surface cell or settling out through the
  // bed, and no value leaves [0, 5].
  struct Case {
    const char* name;
    bool solids;
    double per_day;
  };
  for (const Case& c : {Case{"rising 1000 m/day", false, -1000.0}, Case{"rising 1e30 m/day", false, -1.0e30},
                        Case{"settling 1000 m/day", false, 1000.0}, Case{"settling 1e30 m/day", false, 1.0e30},
                        Case{"solids settling 1e30 m/day", true, 1.0e30}}) {
    SCOPED_TRACE(c.name);
    KineticsBranch b(1, 1.0, {10.0, 10.0, 10.0, 10.0, 10.0}, 1000.0, {.generic = 1, .suspended_solids = 1});
    const int jc = c.solids ? SUSPENDED_SOLIDS_FIRST_INDEX : GENERIC_FIRST_INDEX;
    if (c.solids)
      SOLIDS_SETTLING_RATE(1) = c.per_day / DAY;
    else
      GENERIC_SETTLING_RATE(1) = c.per_day / DAY;
    fill(jc, 1.0);
    double previous = 5.0;
    for (int n = 1; n <= 6; ++n) {
      if (c.solids)
        SUSPENDED_SOLIDS_KINETICS(1);
      else
        GENERIC_CONSTITUENT_KINETICS(1);
      still_water_step();
      double mass = 0.0;
      for (int k = 2; k <= 6; ++k) {
        const double x = CONSTITUENT_CONCENTRATION_NEW(k, 2, jc);
        EXPECT_TRUE(x >= -1e-12 && x <= 5.0 + 1e-12) << "step " << n << " layer " << k << ": " << x;
        mass += x;
      }
      if (c.per_day < 0.0)
        EXPECT_NEAR(mass, 5.0, 1e-12) << "step " << n;
      else
        EXPECT_LE(mass, previous + 1e-12) << "step " << n;
      previous = mass;
    }
    // All of it in the surface cell, or all of it gone through the bed.
    if (c.per_day < 0.0)
      EXPECT_NEAR(CONSTITUENT_CONCENTRATION_NEW(2, 2, jc), 5.0, 1e-12);
    else
      EXPECT_NEAR(previous, 0.0, 1e-12);
  }
}

TEST(SuspendedSolids, AStillColumnLosesWhatSettlesOutOfItsBottomCell) {
  for (int layers : {4, 1}) {
    SCOPED_TRACE(layers);
    KineticsBranch b(2, 1.25, std::vector<double>(static_cast<std::size_t>(layers), 30.0), 600.0,
                     {.suspended_solids = 1});
    SOLIDS_SETTLING_RATE(1) = 2.0 / DAY;
    KineticsBranch::each_cell([](int k, int i) { SUSPENDED_SOLIDS_CONCENTRATION(k, i, 1) = 3.0 + k + i; });
    SUSPENDED_SOLIDS_KINETICS(1);
    for (int i = 2; i <= 3; ++i) {
      const int kb = KBOT(i);
      const double out = 2.0 / DAY * SUSPENDED_SOLIDS_CONCENTRATION(kb, i, 1) * 30.0 * 600.0;
      EXPECT_NEAR(column_rate(SUSPENDED_SOLIDS_FIRST_INDEX, i), -out, 1e-14 * out);
      // A cell between passes on what it receives from above.
      if (kb > KT) {
        EXPECT_NEAR(
            SUSPENDED_SOLIDS_SOURCE_SINK(3, i, 1),
            2.0 / DAY * (SUSPENDED_SOLIDS_CONCENTRATION(2, i, 1) - SUSPENDED_SOLIDS_CONCENTRATION(3, i, 1)) / 1.25,
            1e-20);
      }
    }
  }
}

TEST(WindWaves, MatchTheForecastingFiguresAndTheDispersionRelation) {
  // 10 m/s over 5 km with a surface layer 1 m deep.
  const WindWaves w = wind_waves(10.0, 5000.0, 1.0);
  EXPECT_NEAR(w.height, 0.253580, 5e-7);
  EXPECT_NEAR(w.period, 2.04474, 5e-6);
  EXPECT_NEAR(w.deep_wavelength, GRAVITY * w.period * w.period / (2.0 * PI), 1e-12);
  struct Case {
    double depth, wavelength, shear;
  };
  for (const Case& c : {Case{1.0, 5.37719, 2.15654}, Case{2.0, 6.29180, 0.348162}}) {
    const double l = local_wavelength(w.deep_wavelength, c.depth);
    EXPECT_NEAR(l, c.wavelength, 5e-6) << c.depth;
    EXPECT_NEAR(l, w.deep_wavelength * std::tanh(2.0 * PI * c.depth / l), 0.001) << c.depth;
    EXPECT_NEAR(wave_bottom_shear(w, c.depth, l), c.shear, 5e-6 * c.shear) << c.depth;
  }
  // Calm air: vanishing waves, no trap, no stress.
  const WindWaves calm = wind_waves(0.0, 5000.0, 1.0);
  EXPECT_LT(wave_bottom_shear(calm, 1.0, local_wavelength(calm.deep_wavelength, 1.0)), 1e-30);
}

TEST(SuspendedSolids, WavesErodeTheFloorsWhoseShearPassesTheCriticalOne) {
  // Two 1 m layers, 10 m and 5 m wide, 1000 m long: the floor at 1 m (a strip
  // of 5 m) sees a shear of 2.16, the bed at 2 m one of 0.35; critical 1.
  KineticsBranch b(1, 1.0, {10.0, 5.0}, 1000.0, {.suspended_solids = 1});
  SOLIDS_SETTLING_RATE(1) = 0.0;
  SOLIDS_RESUSPENSION_ON(1) = true;
  SOLIDS_CRITICAL_SHEAR_STRESS(1) = 1.0;
  WIND_SPEED(1) = 10.0;
  WIND_SHELTER(2) = 1.0;
  PHI(1) = SEGMENT_ORIENTATION(2) = 0.3;
  DISTANCE_FROM_BRANCH_START(2, 1) = 5000.0;
  DISTANCE_FROM_BRANCH_END(2, 1) = 10.0;
  SUSPENDED_SOLIDS_KINETICS(1);
  const WindWaves w = wind_waves(10.0, 5000.0, 1.0);
  const double tau = wave_bottom_shear(w, 1.0, local_wavelength(w.deep_wavelength, 1.0));
  const double e = 0.00016326530612244898 * ((tau - 1.0) * (tau - 1.0) * (tau - 1.0)) * 10000.0 / DLT;
  EXPECT_EQ(SUSPENDED_SOLIDS_SOURCE_SINK(2, 2, 1), e * 1000.0 * 5.0 / CELL_VOLUME(2, 2));
  EXPECT_EQ(SUSPENDED_SOLIDS_SOURCE_SINK(3, 2, 1), 0.0);

  // The wind from downstream takes the fetch from the branch's end, never
  // shorter than the segment: 1000 m of fetch make smaller waves.
  PHI(1) = 0.3 + PI;
  SUSPENDED_SOLIDS_KINETICS(1);
  const WindWaves short_fetch = wind_waves(10.0, 1000.0, 1.0);
  const double tau_short = wave_bottom_shear(short_fetch, 1.0, local_wavelength(short_fetch.deep_wavelength, 1.0));
  const double e_short =
      tau_short > 1.0
          ? 0.00016326530612244898 * ((tau_short - 1.0) * (tau_short - 1.0) * (tau_short - 1.0)) * 10000.0 / DLT
          : 0.0;
  EXPECT_EQ(SUSPENDED_SOLIDS_SOURCE_SINK(2, 2, 1), e_short * 1000.0 * 5.0 / CELL_VOLUME(2, 2));
  EXPECT_LT(SUSPENDED_SOLIDS_SOURCE_SINK(2, 2, 1), e * 1000.0 * 5.0 / CELL_VOLUME(2, 2));
}

}  // namespace
}  // namespace tv
