// Oxygen saturation against published solubilities, and the surface transfer
// velocity of every reaeration law against the stream formulas it comes from,
// its thresholds, its floor, its temperature correction and its guards.
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <string>

#include "kinetics/reaeration_coefficient.h"
#include "numerics/do_saturation.h"
#include "setup/initial_conditions.h"
#include "water_quality_box.h"

namespace tv {
namespace {

using namespace tv::testing;

TEST(OxygenSaturation, FreshWaterMatchesPublishedSolubilities) {
  struct Row {
    double t, ours, published;
  };
  for (const Row& r : {Row{0.0, 14.6253, 14.621}, Row{10.0, 11.2899, 11.288}, Row{20.0, 9.0953, 9.092},
                       Row{30.0, 7.5549, 7.559}}) {
    const double cs = DO_SATURATION(r.t, 0.0, 1.0, false);
    EXPECT_NEAR(cs, r.ours, 5e-5) << r.t;
    EXPECT_NEAR(cs, r.published, 0.005) << r.t;
  }
  EXPECT_DOUBLE_EQ(DO_SATURATION(20.0, 0.0, 1.0, false), std::exp(7.7117 - 1.31403 * std::log(20.0 + 45.93)));
}

TEST(OxygenSaturation, SaltWaterAndPressure) {
  // Sea water of salinity 35 at 20 deg C.
  EXPECT_NEAR(DO_SATURATION(20.0, 35.0, 1.0, true), 7.39843, 5e-6);
  EXPECT_NEAR(DO_SATURATION(20.0, 35.0, 1.0, true), 7.396, 0.005);
  // Salt water without salt is fresh water; fresh water ignores the solids.
  for (double t : {0.0, 12.5, 20.0, 33.0}) {
    const double fresh = DO_SATURATION(t, 0.0, 1.0, false);
    EXPECT_NEAR(DO_SATURATION(t, 0.0, 1.0, true), fresh, 1e-15 * fresh) << t;
    EXPECT_EQ(DO_SATURATION(t, 500.0, 1.0, false), fresh) << t;
    EXPECT_EQ(DO_SATURATION(t, 0.0, 0.8, false), 0.8 * fresh) << t;
  }
  // The pressure ratio of a surface 1000 m up (standard atmosphere 0.8870).
  WaterQualityBox box({});
  ELWS.fill(1000.0);
  CONSTITUENTS_ON = true;
  INITIAL_PRESSURE_RATIO();
  CONSTITUENTS_ON = false;
  EXPECT_NEAR(PRESSURE_RATIO(2), 0.887037, 5e-7);
}

// A one-segment box whose downstream face carries the section: area a (m^2)
// at face width bw (m), flow q (m^3/s), wind w at 10 m, water temperature t.
struct Section {
  double a = 20.0, bw = 10.0, q = 10.0, w = 0.0, t = 20.0, slope = 0.0;
};

double coefficient(const char* type, int eq, const Section& s) {
  REAERATION_TYPE(1) = type;
  REAERATION_EQUATION(1) = eq;
  BHR(2, 2) = s.a;
  FACE_WIDTH(2, 2) = s.bw;
  FACE_BOTTOM_LAYER(2) = 2;
  QC(2) = s.q;
  WIND_SPEED_10M(2) = s.w;
  T1(2, 2) = s.t;
  BRANCH_SLOPE(1) = s.slope;
  I = 2;
  REAERATION_COEFFICIENT();
  return SEGMENT_REAERATION_COEFFICIENT(2);
}

// The area of a section bw wide whose depth in feet, a / bw * 3.2808, is
// exactly d_ft.
double area_of_depth(double d_ft, double bw) {
  double a = d_ft / 3.2808 * bw;
  for (int n = 0; n < 64 && a / bw * 3.2808 != d_ft; ++n)
    a = std::nextafter(a, a / bw * 3.2808 < d_ft ? 1e300 : 0.0);
  return a;
}

// The flow of a section of area a whose velocity in ft/s is exactly u_ft.
double flow_of_velocity(double u_ft, double a) {
  double q = u_ft / 3.2808 * a;
  for (int n = 0; n < 64 && q / a * 3.2808 != u_ft; ++n) q = std::nextafter(q, q / a * 3.2808 < u_ft ? 1e300 : 0.0);
  return q;
}

TEST(ReaerationCoefficient, RiverLawsFollowThePublishedStreamFormulas) {
  WaterQualityBox box({});
  struct Row {
    int eq;
    double u, h;
    std::function<double(double, double)> published;  // 1/day from m/s and m
  };
  const Row rows[] = {
      {1, 0.5, 1.0, [](double u, double h) { return 3.93 * std::pow(u, 0.5) * std::pow(h, -1.5); }},
      {2, 0.3, 2.0, [](double u, double h) { return 5.026 * std::pow(u, 0.969) * std::pow(h, -1.673); }},
      {4, 1.0, 1.0, [](double u, double h) { return 5.32 * std::pow(u, 0.67) * std::pow(h, -1.85); }},
  };
  for (const Row& r : rows) {
    const double rate = coefficient("   RIVER", r.eq, {.a = 10.0 * r.h, .q = r.u * 10.0 * r.h}) * 86400.0 / r.h;
    EXPECT_NEAR(rate, r.published(r.u, r.h), 0.01 * r.published(r.u, r.h)) << "equation " << r.eq;
  }
}

TEST(ReaerationCoefficient, StoredValuesThresholdsFloorAndGuards) {
  WaterQualityBox box({});
  ScratchDir dir;
  const double floor20 = 0.6 / 86400.0;
  const double four_regime = 1.97513 / 86400.0;  // 2 m deep, 0.5 m/s
  struct Row {
    const char* what;
    double value, expected, tolerance;
  };
  // River four-regime law at D = 2 ft exactly (first form) and at U = 1.8 ft/s
  // exactly in a deeper section (the 12.96 form); KL = R Dm (m/day).
  const double a2 = area_of_depth(2.0, 10.0), a6 = area_of_depth(6.0, 10.0);
  const double dm2 = a2 / 10.0, dm6 = a6 / 10.0;
  const double u1 = flow_of_velocity(1.0, a2), u18 = flow_of_velocity(1.8, a6);
  // River equation 3 switches where 35.5 |Q| = 10.
  double q3 = 10.0 / 35.5;
  while (35.5 * q3 < 10.0) q3 = std::nextafter(q3, 1.0);
  const double s3 = 1e-4;
  const double u3 = q3 / 20.0 * 3.2808;
  const Row rows[] = {
      {"river 0, 2 m deep at 0.5 m/s", coefficient("   RIVER", 0, {}), four_regime, 1e-5 * four_regime},
      {"river 0 at 25 deg C, relative to 20", coefficient("   RIVER", 0, {.t = 25.0}) / coefficient("   RIVER", 0, {}),
       1.125900, 1e-6},
      {"river 0 at D = 2 ft", coefficient("   RIVER", 0, {.a = a2, .q = u1}),
       21.64 * std::pow(1.0, 0.67) / std::pow(2.0, 1.85) * dm2 / 86400.0, 1e-15},
      {"river 0 at U = 1.8 ft/s", coefficient("   RIVER", 0, {.a = a6, .q = u18}),
       12.96 * std::pow(1.8, 0.5) / std::pow(6.0, 1.5) * dm6 / 86400.0, 1e-15},
      {"river 3 at 35.5 |Q| = 10", coefficient("   RIVER", 3, {.q = q3, .slope = s3}),
       std::max(0.6, 0.88 * (5280.0 * s3) * u3 * 2.0) / 86400.0, 1e-15},
      {"river 7 without flow", coefficient("   RIVER", 7, {.q = 0.0, .slope = 0.01}), floor20, 0.0},
      {"estuary 0 is the river rate, not times the depth", coefficient(" ESTUARY", 0, {.a = 40.0, .q = 80.0}),
       coefficient("   RIVER", 0, {.a = 40.0, .q = 80.0}) / 4.0, 1e-15},
      {"lake 1 at 5 m/s", coefficient("    LAKE", 1, {.w = 5.0}), 5.0e-5, 1e-15},
      {"lake 1 without wind: the floor", coefficient("    LAKE", 1, {.w = 0.0}), floor20, 0.0},
      {"the floor at 10 deg C", coefficient("    LAKE", 1, {.w = 0.0, .t = 10.0}), 5.47820e-6, 5e-12},
      {"lake 2 at 3.5 m/s: first form", coefficient("    LAKE", 2, {.w = 3.5}), 0.2 * 3.5 / 86400.0, 1e-15},
      {"lake 7 at 5.5 m/s: first form", coefficient("    LAKE", 7, {.w = 5.5}),
       0.362 * std::pow(5.5, 0.5) / 86400.0, 1e-15},
      {"lake 5 caps the wind at 11 m/s", coefficient("    LAKE", 5, {.w = 30.0}),
       coefficient("    LAKE", 5, {.w = 11.0}), 0.0},
      {"lake 0 is no equation", coefficient("    LAKE", 0, {.w = 8.0}), floor20, 0.0},
      {"a left-justified keyword matches nothing", coefficient("RIVER   ", 1, {}), floor20, 0.0},
      {"a face without flow area", coefficient("   RIVER", 1, {.a = 0.0}), floor20, 0.0},
      {"a face without width", coefficient(" ESTUARY", 1, {.bw = 0.0, .w = 20.0}), floor20, 0.0},
  };
  for (const Row& r : rows) EXPECT_NEAR(r.value, r.expected, r.tolerance) << r.what;

  // User equations whose zero base meets a negative exponent take the floor.
  REAERATION_EQUATION_CONSTANT(1) = 5.0;
  REAERATION_VELOCITY_EXPONENT(1) = -0.5;
  REAERATION_DEPTH_EXPONENT(1) = -1.5;
  REAERATION_SLOPE_EXPONENT(1) = 0.0;
  EXPECT_EQ(coefficient("   RIVER", 9, {.q = 0.0}), floor20);
  EXPECT_NEAR(coefficient("   RIVER", 9, {.q = 10.0}), 5.0 * std::pow(0.5, -0.5) * std::pow(2.0, -1.5) * 2.0 / 86400.0,
              1e-15);
  EXPECT_EQ(coefficient("    LAKE", 14, {.w = 0.0}), floor20);
  EXPECT_NEAR(coefficient("    LAKE", 14, {.w = 4.0}), (5.0 - 0.5 * std::pow(4.0, -1.5)) / 86400.0, 1e-15);

  // An upward slope enters as a level bed, with one warning for the branch.
  WARNING_WRITTEN = false;
  EXPECT_EQ(coefficient("   RIVER", 3, {.slope = -0.001}), floor20);
  EXPECT_EQ(coefficient("   RIVER", 10, {.slope = -0.001}), floor20);
  EXPECT_TRUE(WARNING_WRITTEN);
  units::close_all();
  EXPECT_EQ(read_file("tv.wrn"),
            "Branch 1 slopes upwards: the river reaeration equation 3 of waterbody 1 takes its slope as 0\n");
}

}  // namespace
}  // namespace tv
