// The limited scheme from the very first step: the initialisation leaves the
// vertical limiter weights of every row that a face below the surface reads,
// on a new run and on a restarted one, so that the first transport with
// downward flow divides by no zero spacing ratio.
#include <gtest/gtest.h>

#include <cmath>

#include "common/clock.h"
#include "common/file_names.h"
#include "driver/initialize_model.h"
#include "setup/grid_fixture.h"
#include "transport/transport.h"

namespace tv {
namespace {

using namespace tv::testing;

// One segment with five active layers (3..7) under an upstream head, the
// limited scheme.
class FirstStep : public ::testing::Test {
 protected:
  FirstStep() : arrays_(tuple()) {
    fix_clock_for_tests(ClockReading{2010, 3, 5, 14, 7, 9, 250});
    waterbody(1, 1, 1, 100.0, 1);
    branch(1, 2, 2, 0.0, -1, 0);
    layer_heights(1, {1, 1, 1, 1, 1, 1, 1, 1});
    for (int i = 1; i <= 3; ++i) segment(i, 1000.0, 105.4, {0, 20, 20, 18, 16, 14, 12, 0});
    finish_bathymetry();
    TRANSPORT_SCHEME(1) = "ULTIMATE";
    VERTICAL_IMPLICIT_WEIGHT(1) = 0.55;
    START_DAY = 100.0;
    END_DAY = 101.0;
    JDAY = START_DAY;
    DLT_DATE(1) = START_DAY;
    DLT_MAXIMUM(1) = 3600.0;
    DLT_FRACTION(1) = 1.0;
    HORIZONTAL_EDDY_DIFFUSIVITY(1) = 1.0;
    TEMPERATURE_INITIAL_UNIFORM(1) = true;
    INITIAL_TEMPERATURE(1) = 12.0;
    WIND_HEIGHT(1) = 2.0;
    WIND_ROUGHNESS_HEIGHT(1) = 0.003;
    SHADE_FILE = "shd.npt";
    WIND_SHELTER_FILE = "wsc.npt";
    METEOROLOGY_FILE(1) = "met.npt";
    UPSTREAM_HEAD_FILE(1) = "euh.npt";
    UPSTREAM_HEAD_TEMPERATURE_FILE(1) = "tuh.npt";
    const std::string header = "header\n\n\n";
    write_file("shd.npt", header + "SEG 1        1.0\nSEG 2        1.0\nSEG 3        1.0\n");
    write_file("wsc.npt", header + "     0.0     1.0     1.0     1.0\n  1000.0     1.0     1.0     1.0\n");
    const std::string weather = "    12.0     8.0     2.0     1.0     5.0\n";
    write_file("met.npt", header + "     0.0" + weather + "  1000.0" + weather);
    write_file("euh.npt", header + "     0.0   105.4\n  1000.0   105.4\n");
    const std::string t = "    12.0    12.0    12.0    12.0    12.0    12.0    12.0    12.0\n";
    write_file("tuh.npt", header + "     0.0" + t + "  1000.0" + t);
  }
  ~FirstStep() override { fix_clock_for_tests(std::nullopt); }
  static DimensionTuple tuple() {
    DimensionTuple d;
    d.waterbodies = d.branches = 1;
    d.segments = 3;
    d.layers = 8;
    d.datesmax = 1;
    return d;
  }

  // The weights below the surface rows are those of the centre distances of
  // the last segment; the first transport with downward flow is finite.
  void check_first_transport() {
    const int kt = WATERBODY_SURFACE_LAYER(1);
    ASSERT_EQ(kt, 3);
    ASSERT_EQ(KBOT(2), 7);
    ASSERT_TRUE(ULTIMATE(1));
    for (int k = kt + 2; k <= NLAYERS - 1; ++k) {
      const double d1 = LAYER_CENTRE_DISTANCE(k - 1, 2), d2 = LAYER_CENTRE_DISTANCE(k, 2);
      EXPECT_EQ(VERTICAL_SPACING_RATIO(k, 1), d1 / d2) << k;
      EXPECT_EQ(VERTICAL_CURVATURE_WEIGHT_ABOVE(k, 1), 2.0 * 1.0 / (d1 + d2) / d1) << k;
      EXPECT_EQ(VERTICAL_CURVATURE_WEIGHT_CENTRE(k, 1), -2.0 * 1.0 / (d1 * d2)) << k;
      EXPECT_EQ(VERTICAL_CURVATURE_WEIGHT_BELOW(k, 1), 2.0 * 1.0 / (d1 + d2) / d2) << k;
    }
    DLT = 100.0;
    for (int k = 1; k <= NLAYERS; ++k) {
      W(k, 2) = 1e-4;
      TRANSPORT_VERTICAL_DIFFUSIVITY(k, 2) = 1e-4;
      T2(k, 2) = 12.0 + 0.5 * k;
    }
    JW = 1;
    KT = kt;
    CURRENT_UPSTREAM_SEGMENT = CUS(1);
    CURRENT_DOWNSTREAM_SEGMENT = BRANCH_DOWN_SEGMENT(1);
    aim_transport_field(TRANSPORT_OLD_FIELD, T2);
    TRANSPORT_HORIZONTAL_COEFFICIENTS();
    TRANSPORT_VERTICAL_COEFFICIENTS();
    TRANSPORT_HORIZONTAL_FLUXES();
    TRANSPORT_VERTICAL_FLUXES();
    for (int k = kt; k <= KBOT(2) - 1; ++k) {
      EXPECT_TRUE(std::isfinite(VERTICAL_FACE_FLUX(k, 2))) << k;
      EXPECT_LT(VERTICAL_FACE_FLUX(k, 2), 0.0) << k;  // downward, warm water
    }
  }

  ScratchDir dir_;
  ModelArrays arrays_;
};

TEST_F(FirstStep, NewRunHasItsVerticalLimiterWeights) {
  INITIALIZE_MODEL();
  check_first_transport();
}

TEST_F(FirstStep, RestartedRunHasItsVerticalLimiterWeights) {
  // What the restart file holds of the last accepted step: the surface 0.35 m
  // into layer 2 above a full layer 3, and the saved centre distances of the
  // whole column (the rows below the water as the first run's initialisation
  // left them).
  RESTART_IN = true;
  WATERBODY_SURFACE_LAYER(1) = 3;
  for (int i = 1; i <= 3; ++i) {
    KTI(i) = 2;
    Z(i) = -0.35;
    H2(3, i) = 1.35;
    SZ(i) = -0.35;
    SAVED_SEGMENT_SURFACE_LAYER(i) = 2;
    for (int k = 1; k <= NLAYERS; ++k) SAVED_LAYER_CENTRE_DISTANCE(k, i) = 1.0;
    SAVED_LAYER_CENTRE_DISTANCE(3, i) = (1.35 + 1.0) * 0.5;
    SAVED_SURFACE_LAYER_MEAN_WIDTH(i) = 20.0;
  }
  INITIALIZE_MODEL();
  EXPECT_EQ(LAYER_CENTRE_DISTANCE(3, 2), 1.175);
  check_first_transport();
}

}  // namespace
}  // namespace tv
