// The clock and the date schedules at the start: a new run starts at its
// start day with every schedule at its first date, a restarted run keeps its
// restored clock and positions; every date list lies past the end of the run
// after its listed dates; the calendar day count follows JDAY.
#include <gtest/gtest.h>

#include <chrono>

#include "common/calendar.h"
#include "common/control_scalars.h"
#include "common/run_scalars.h"
#include "setup/setup_fixture.h"
#include "setup/setup_phases.h"

namespace tv {
namespace {

class StartTime : public testing::SetupTest {
 protected:
  void SetUp() override {
    testing::DimensionTuple d;
    d.waterbodies = 2;
    d.branches = 2;
    d.segments = 8;
    d.layers = 3;
    d.datesmax = 5;
    build(d);
    START_DAY = 10.0;
    END_DAY = 20.0;
    JDAY = 10.0;
    DLT_DATE_COUNT = 2;
    DLT_DATE(1) = 3.0;
    DLT_DATE(2) = 8.0;  // also before the start
    DLT_MAXIMUM(1) = 600.0;
    DLT_MAXIMUM(2) = 300.0;
    DLT_FRACTION(1) = 0.8;
    DLT_FRACTION(2) = 0.5;
    // Snapshots of waterbody 1: three dates, the first before the start.
    SNAPSHOT_OUTPUT_DATE_COUNT(1) = 3;
    SNAPSHOT_OUTPUT_DATES(1, 1) = 2.0;
    SNAPSHOT_OUTPUT_DATES(2, 1) = 10.0;
    SNAPSHOT_OUTPUT_DATES(3, 1) = 15.0;
    // Profiles of waterbody 2: a listed date exactly at the start.
    PROFILE_OUTPUT_DATE_COUNT(2) = 1;
    PROFILE_OUTPUT_DATES(1, 2) = 10.0;
    // Restart files: every entry listed, the first after the start.
    RESTART_OUTPUT_DATE_COUNT = 5;
    for (int32_t j = 1; j <= 5; ++j) RESTART_OUTPUT_DATES(j) = 11.0 + j;
    TIME_SERIES_OUTPUT_DATE_COUNT = 0;
    WITHDRAWAL_OUTPUT_DATE_COUNT = 1;
    WITHDRAWAL_OUTPUT_DATES(1) = 12.5;
  }
};

TEST_F(StartTime, new_run) {
  JDAY = 99.0;  // whatever the driver left
  SET_START_TIME();
  EXPECT_EQ(JDAY, 10.0);
  EXPECT_EQ(ELAPSED_SECONDS, 864000.0);
  EXPECT_EQ(DLT, 600.0);
  EXPECT_EQ(DLT_PREVIOUS, 600.0);
  EXPECT_EQ(MINDLT, 600.0);
  EXPECT_EQ(NIT, 0);
  EXPECT_EQ(NV, 0);
  EXPECT_EQ(DLT_INTERVAL, 1);
  // The stable step of the first interval, larger than DLT with a fraction below 1.
  EXPECT_EQ(DLT_STABLE, 600.0 / 0.8);
  // Dates before the start move up to it; the schedule still starts at entry 1.
  EXPECT_EQ(DLT_DATE(1), 10.0);
  EXPECT_EQ(DLT_DATE(2), 10.0);
  EXPECT_EQ(SNAPSHOT_OUTPUT_DATES(1, 1), 10.0);
  EXPECT_EQ(SNAPSHOT_OUTPUT_DATE_INDEX(1), 1);
  EXPECT_EQ(SNAPSHOT_NEXT_OUTPUT_DAY(1), 10.0);
  EXPECT_EQ(PROFILE_NEXT_OUTPUT_DAY(2), 10.0);
  EXPECT_EQ(RESTART_NEXT_OUTPUT_DAY, 12.0);
  EXPECT_EQ(WITHDRAWAL_NEXT_OUTPUT_DAY, 12.5);
  // A schedule with no date has its next output past the end of the run.
  EXPECT_EQ(TIME_SERIES_NEXT_OUTPUT_DAY, 21.0);
  EXPECT_EQ(SNAPSHOT_NEXT_OUTPUT_DAY(2), 21.0);
  EXPECT_EQ(FLUX_NEXT_OUTPUT_DAY(1), 21.0);
  // After the listed dates, END_DAY + 1; a full list keeps every entry.
  EXPECT_EQ(SNAPSHOT_OUTPUT_DATES(3, 1), 15.0);
  EXPECT_EQ(SNAPSHOT_OUTPUT_DATES(4, 1), 21.0);
  EXPECT_EQ(SNAPSHOT_OUTPUT_DATES(5, 1), 21.0);
  EXPECT_EQ(DLT_DATE(3), 21.0);
  for (int32_t j = 1; j <= 5; ++j) {
    EXPECT_EQ(RESTART_OUTPUT_DATES(j), 11.0 + j);
    EXPECT_EQ(TIME_SERIES_OUTPUT_DATES(j), 21.0);
    EXPECT_EQ(SCREEN_OUTPUT_DATES(j, 2), 21.0);
  }
  EXPECT_EQ(DAY_OF_YEAR, 10);
  EXPECT_EQ(NEXT_WHOLE_DAY, 11);
}

TEST_F(StartTime, restart_keeps_the_restored_clock_and_positions) {
  RESTART_IN = true;
  START_YEAR = YEAR = 2011;
  JDAY = 35.5;
  ELAPSED_SECONDS = 35.5 * 86400.0;
  DLT = 120.0;
  DLT_PREVIOUS = 100.0;
  MINDLT = 50.0;
  NIT = 900;
  NV = 3;
  DLT_INTERVAL = 2;
  DLT_STABLE = 1.0;
  SNAPSHOT_OUTPUT_DATE_INDEX(1) = 2;
  SNAPSHOT_NEXT_OUTPUT_DAY(1) = 36.0;
  RESTART_OUTPUT_DATE_INDEX = 4;
  RESTART_NEXT_OUTPUT_DAY = 15.0;
  SET_START_TIME();
  EXPECT_EQ(JDAY, 35.5);
  EXPECT_EQ(DLT, 120.0);
  EXPECT_EQ(DLT_PREVIOUS, 100.0);
  EXPECT_EQ(MINDLT, 50.0);
  EXPECT_EQ(NIT, 900);
  EXPECT_EQ(NV, 3);
  EXPECT_EQ(SNAPSHOT_OUTPUT_DATE_INDEX(1), 2);
  EXPECT_EQ(SNAPSHOT_NEXT_OUTPUT_DAY(1), 36.0);
  EXPECT_EQ(RESTART_OUTPUT_DATE_INDEX, 4);
  EXPECT_EQ(RESTART_NEXT_OUTPUT_DAY, 15.0);
  // Dates before the start keep their values; the entries after the count
  // lie past this run's end.
  EXPECT_EQ(SNAPSHOT_OUTPUT_DATES(1, 1), 2.0);
  EXPECT_EQ(DLT_DATE(1), 3.0);
  EXPECT_EQ(SNAPSHOT_OUTPUT_DATES(4, 1), 21.0);
  // The stable step is that of the restored interval.
  EXPECT_EQ(DLT_STABLE, 300.0 / 0.5);
  EXPECT_EQ(DAY_OF_YEAR, 35);
  EXPECT_EQ(NEXT_WHOLE_DAY, 36);
}

// A restart file written in a later year than the control file's: the day
// count takes off the years that the calendar has already counted, once.
TEST_F(StartTime, restart_in_a_later_year_does_not_advance_the_year_twice) {
  namespace ch = std::chrono;
  RESTART_IN = true;
  END_DAY = 2000.0;
  START_YEAR = 2010;
  const ch::sys_days first = ch::year{2010} / ch::January / 1;
  struct Row {
    double jday;
    int32_t restored_year;
  } rows[] = {{800.5, 2012}, {731.0, 2011}, {731.0, 2012}, {1096.25, 2012}, {1097.0, 2013}, {45.0, 2010}};
  for (const Row& r : rows) {
    JDAY = r.jday;
    YEAR = r.restored_year;
    SET_START_TIME();
    EXPECT_EQ(NEXT_WHOLE_DAY, static_cast<int32_t>(r.jday) + 1);
    LEAP_YEAR = YEAR % 4 == 0;
    GREGORIAN_DATE();
    const ch::year_month_day civil{first + ch::days{static_cast<int>(r.jday) - 1}};
    EXPECT_EQ(YEAR, static_cast<int>(civil.year())) << "JDAY " << r.jday << " restored year " << r.restored_year;
    EXPECT_EQ(MONTH_NUMBER, static_cast<int>(static_cast<unsigned>(civil.month()))) << "JDAY " << r.jday;
    EXPECT_EQ(GDAY, static_cast<int>(static_cast<unsigned>(civil.day()))) << "JDAY " << r.jday;
  }
}

}  // namespace
}  // namespace tv
