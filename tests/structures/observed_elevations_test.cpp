// The observed elevations of el_obs.npt: read ahead to the day of the step,
// interpolated in time, the third pump's levels set from them, the last
// record kept in force when the file ends, and its faults refused.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "common/errors.h"
#include "common/model_arrays.h"
#include "common/run_state.h"
#include "common/units.h"
#include "driver/run_model.h"
#include "setup/grid_fixture.h"
#include "structures/observed_elevations.h"
#include "test_support.h"

namespace tv {
namespace {

using namespace tv::testing;

// A record: day, a value not used, the elevation, a value not used; 12 columns each.
std::string record(const std::string& day, const std::string& elevation) {
  auto f12 = [](const std::string& v) { return std::string(12 - v.size(), ' ') + v; };
  return f12(day) + f12("1.0") + f12(elevation) + f12("2.0") + "\n";
}

class ObservedElevations : public ::testing::Test {
 protected:
  ObservedElevations() : arrays_(dimensions()) {}
  static DimensionTuple dimensions() {
    DimensionTuple d;
    d.waterbodies = d.branches = 1;
    d.segments = 3;
    d.layers = 4;
    d.pumps = 3;
    d.datesmax = 1;
    return d;
  }
  // Open a file of these records as the model thread does before the first step.
  void open(const std::string& records) {
    units::close(OBSERVED_ELEVATION_UNIT);
    write_file("el_obs.npt", "observed elevations\nJDAY  ELEV\n------\n" + records);
    OPEN_OBSERVED_ELEVATIONS();
    OBSERVED_ELEVATION_DAY = 0.0;
    RESET_OBSERVED_ELEVATIONS();
    WARNING_WRITTEN = false;
  }
  double at(double day) {
    JDAY = day;
    READ_OBSERVED_ELEVATIONS();
    return OBSERVED_ELEVATION;
  }
  // The error line of the first read of a file of these records.
  std::string error_of(const std::string& records) {
    open(records);
    try {
      at(60.0);
    } catch (const InputError& e) {
      return e.message();
    }
    return "";
  }
  ScratchDir dir_;
  ModelArrays arrays_;
};

TEST_F(ObservedElevations, InterpolatedBetweenTheRecordsAroundTheDay) {
  open(record("60.0", "100.0") + record("61.0", "101.0") + record("61.0", "103.0") + record("64.0", "106.0") +
       record("70.0", "112.0"));
  EXPECT_EQ(at(60.0), 100.0);  // exactly at a record
  EXPECT_DOUBLE_EQ(at(60.25), 100.25);
  EXPECT_EQ(at(61.0), 103.0);  // two records of one day: the second one holds
  EXPECT_DOUBLE_EQ(at(62.5), 104.5);
  EXPECT_DOUBLE_EQ(at(66.0), 108.0);  // several records passed in one step
  EXPECT_EQ(PUMP_ON_LEVEL(3), OBSERVED_ELEVATION);
  EXPECT_EQ(PUMP_OFF_LEVEL(3), OBSERVED_ELEVATION - 0.03);
  EXPECT_EQ(PUMP_ON_LEVEL(1), 0.0);
}

TEST_F(ObservedElevations, FirstRecordAfterTheStartIsReachedFromDayZero) {
  open(record("100.0", "50.0"));
  EXPECT_DOUBLE_EQ(at(60.0), 0.6 * 50.0);
}

TEST_F(ObservedElevations, RepeatedAttemptReadsNoFurther) {
  open(record("60.0", "100.0") + record("62.0", "102.0") + record("64.0", "104.0"));
  const double e = at(60.5);
  const int line = units::get(OBSERVED_ELEVATION_UNIT)->line_number();
  EXPECT_EQ(at(60.5), e);
  EXPECT_EQ(units::get(OBSERVED_ELEVATION_UNIT)->line_number(), line);
}

TEST_F(ObservedElevations, FileEndingEarlyKeepsItsLastElevationWithOneWarning) {
  open(record("60.0", "100.0") + record("61.0", "101.0"));
  EXPECT_DOUBLE_EQ(at(60.5), 100.5);
  EXPECT_EQ(at(61.0), 101.0);
  EXPECT_EQ(at(75.0), 101.0);
  EXPECT_EQ(at(1000.0), 101.0);
  units::close_all();
  EXPECT_EQ(read_file("tv.wrn"),
            "Input file el_obs.npt ends after its record of day 61.000; that record stays in force to the end of "
            "the run\n");
}

TEST_F(ObservedElevations, FaultsOfTheFileAreInputErrors) {
  EXPECT_EQ(error_of(""),
            "Input error in el_obs.npt, line 4, columns 1-12, OBSERVED_ELEVATION_DAY: the file holds no record \"\"");
  EXPECT_EQ(error_of(record("60.0", "100.0") + record("6l.0", "101.0")),
            "Input error in el_obs.npt, line 5, columns 1-12, OBSERVED_ELEVATION_DAY: not a number \"        6l.0\"");
  EXPECT_EQ(error_of(record("60.0", "1OO.0")),
            "Input error in el_obs.npt, line 4, columns 25-36, OBSERVED_ELEVATION: not a number \"       1OO.0\"");
}

}  // namespace
}  // namespace tv
