// The initialisation as a whole on the flat one-segment example: the run
// texts, the derived constants, the saved copies of a new run and the values a
// restarted run keeps.
#include <gtest/gtest.h>

#include "common/clock.h"
#include "common/file_names.h"
#include "common/named_views.h"
#include "driver/initialize_model.h"
#include "setup/grid_fixture.h"

namespace tv {
namespace {

using namespace tv::testing;

class InitializeModel : public ::testing::Test {
 protected:
  InitializeModel() : arrays_(tuple()) {
    fix_clock_for_tests(ClockReading{2010, 3, 5, 14, 7, 9, 250});
    waterbody(1, 1, 1, 100.0, 1);
    branch(1, 2, 2, 0.0, -1, 0);
    layer_heights(1, {1, 1, 1, 1, 1, 1});
    for (int i = 1; i <= 3; ++i) segment(i, 1000.0, 103.4, {0, 20, 16, 10, 0, 0});
    finish_bathymetry();
    START_DAY = 100.0;
    END_DAY = 101.0;
    JDAY = START_DAY;
    DLT_DATE(1) = START_DAY;
    DLT_MAXIMUM(1) = 3600.0;
    DLT_FRACTION(1) = 1.0;
    HORIZONTAL_EDDY_DIFFUSIVITY(1) = 1.0;
    TEMPERATURE_INITIAL_UNIFORM(1) = true;
    INITIAL_TEMPERATURE(1) = 12.0;
    // The boundary files the case opens: shade, wind sheltering, meteorology
    // and the upstream head's elevation and temperature profile, each with a
    // second record on day 1000.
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
    write_file("euh.npt", header + "     0.0   103.4\n  1000.0   103.4\n");
    write_file("tuh.npt", header + "     0.0    12.0    12.0    12.0\n  1000.0    12.0    12.0    12.0\n");
  }
  ~InitializeModel() override { fix_clock_for_tests(std::nullopt); }
  static DimensionTuple tuple() {
    DimensionTuple d;
    d.waterbodies = d.branches = 1;
    d.segments = 3;
    d.layers = 6;
    d.datesmax = 1;
    return d;
  }
  ScratchDir dir_;
  ModelArrays arrays_;
};

TEST_F(InitializeModel, NewRunStartsFromTheInitialState) {
  INITIALIZE_MODEL();
  EXPECT_EQ(TITLE(11).trimmed(), "Model run at 14:07:09 on 03/05/10");
  EXPECT_EQ(RUN_CLOCK_TEXT.str(), "140709.250");
  EXPECT_EQ(static_cast<unsigned char>(DEGREE_CELSIUS_TEXT[0]), 0xF8);
  EXPECT_EQ(DEGREE_CELSIUS_TEXT[1], 'C');
  EXPECT_EQ(TEMPERATURE_UNIT_TEXT.str(), "\xF8" "C");  // what the outputs write
  EXPECT_EQ(WATER_RHO_CP, 4186000.0);
  EXPECT_EQ(ICE_RHO_CP, 3834376.0);
  EXPECT_EQ(ICE_RHO_LATENT_HEAT, 305492412.0);
  // The spacing of segment 2 is 1000 m; the upstream end is a head boundary,
  // so the boundary segment before it takes the same factor.
  EXPECT_EQ(PRESSURE_GRADIENT_FACTOR(2), 0.5 / (1000.0 * 1000.0));
  EXPECT_EQ(PRESSURE_GRADIENT_FACTOR(1), PRESSURE_GRADIENT_FACTOR(2));
  EXPECT_EQ(PRESSURE_GRADIENT_FACTOR(3), 0.0);
  // Geometry and fields of the first step.
  EXPECT_EQ(WATERBODY_SURFACE_LAYER(1), 3);
  EXPECT_EQ(T1(3, 2), 12.0);
  EXPECT_EQ(T2(4, 2), 12.0);
  // The saved copies of a redone step.
  EXPECT_EQ(SZ(2), Z(2));
  EXPECT_EQ(SAVED_SEGMENT_SURFACE_LAYER(2), 2);
  EXPECT_EQ(SAVED_SURFACE_LAYER_MEAN_WIDTH(2), SURFACE_LAYER_MEAN_WIDTH(2));
  EXPECT_EQ(SAVED_LAYER_CENTRE_DISTANCE(3, 2), LAYER_CENTRE_DISTANCE(3, 2));
  EXPECT_EQ(SAVED_FACE_LAYER_THICKNESS(3, 2), FACE_LAYER_THICKNESS(3, 2));
  // The one face that carries flow lies upstream of segment 2, at the head boundary.
  EXPECT_EQ(VERTICAL_EDDY_VISCOSITY(3, 1), 1.4e-6);
  EXPECT_EQ(SAVED_VERTICAL_EDDY_VISCOSITY(3, 1), 1.4e-6);
  // The time-varying inputs were opened and read ahead.
  EXPECT_EQ(NEXT_UPDATE_DAY, 1000.0);
  EXPECT_EQ(ELUH(1), 103.4);
}

TEST_F(InitializeModel, RestartedRunKeepsWhatTheRestartFileRestored) {
  RESTART_IN = true;
  WATERBODY_SURFACE_LAYER(1) = 3;
  for (int i = 1; i <= 3; ++i) {
    KTI(i) = 2;
    Z(i) = -0.35;
    H2(3, i) = 1.35;
    SZ(i) = -0.3;
    T1(3, i) = 7.0;
  }
  SU(3, 2) = 0.25;
  SAVED_SEGMENT_SURFACE_LAYER(2) = 3;
  SAVED_LAYER_CENTRE_DISTANCE(3, 2) = 1.2;
  SAVED_SURFACE_LAYER_MEAN_WIDTH(2) = 17.0;
  VERTICAL_EDDY_VISCOSITY(3, 2) = 2e-5;
  // The control file asks for profiles that are not there.
  VERTICAL_PROFILE_FILE_ON(1) = true;
  VERTICAL_PROFILE_FILE(1) = "missing.npt";
  TEMPERATURE_INITIAL_UNIFORM(1) = false;
  TEMPERATURE_INITIAL_VERTICAL_PROFILE(1) = true;
  INITIALIZE_MODEL();
  EXPECT_EQ(TITLE(11).trimmed(), "Model restarted at 14:07:09 on 03/05/10");
  EXPECT_EQ(Z(2), -0.35);
  EXPECT_EQ(H2(3, 2), 1.35);
  EXPECT_EQ(T1(3, 2), 7.0);
  EXPECT_EQ(SZ(2), -0.3);
  EXPECT_EQ(SU(3, 2), 0.25);
  EXPECT_EQ(SAVED_SEGMENT_SURFACE_LAYER(2), 3);
  EXPECT_EQ(VERTICAL_EDDY_VISCOSITY(3, 2), 2e-5);
  // The surface cell as the last attempt left it: the restored surface in
  // layer 2 and layer 3 full, to the round-off of the face elevations that the
  // attempt measures the surface from.
  EXPECT_NEAR(CELL_AREA(3, 2), 20 * 0.35 + 16, 1e-12);
  EXPECT_EQ(CELL_AREA_NEW(3, 2), CELL_AREA(3, 2));
  // The centre distances and mean widths are the restored saved copies.
  EXPECT_EQ(LAYER_CENTRE_DISTANCE(3, 2), 1.2);
  EXPECT_EQ(LAYER_CENTRE_DISTANCE_NEW(3, 2), 1.2);
  EXPECT_EQ(SURFACE_LAYER_MEAN_WIDTH(2), 17.0);
  EXPECT_EQ(HORIZONTAL_DIFFUSIVITY(3, 1), 0.0);
  EXPECT_EQ(BASE_WIDTH(2, 2), 20.0);
}

}  // namespace
}  // namespace tv
