// The end-of-step update: the new level becomes the old one and the saved
// copy, time and the calendar advance, and the next step follows the stable
// step within its limits.
#include "driver/end_of_step_update.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>

#include "hydrodynamics/step_fixture.h"

namespace tv {
namespace {

using namespace tv::testing;

class EndOfStep : public ::testing::Test {
 protected:
  ~EndOfStep() override {
    CONSTITUENTS_ON = false;
    NACTIVE_CONSTITUENTS = 0;
  }
  StillBasin basin_;
};

TEST_F(EndOfStep, TimeAdvancesAndTheRunEndsOnTheEndDay) {
  DLT = 43200.0;  // from day 100.5 to the start of day 101
  END_DAY = 101.0;
  KINETIC_FLUX_INTERVAL(1) = 100.0;
  END_OF_STEP_UPDATE();
  EXPECT_EQ(NIT, 8);
  EXPECT_EQ(ELAPSED_SECONDS, 101.0 * 86400.0);
  EXPECT_EQ(JDAY, 101.0);
  EXPECT_EQ(ELTMJD, 1.0);
  EXPECT_TRUE(END_OF_RUN);
  EXPECT_EQ(KINETIC_FLUX_INTERVAL(1), 43300.0);
  EXPECT_EQ(DLTAV, 86400.0 / 8.0);  // 1 day in 8 steps

  StillBasin basin;
  DLT = 1000.0;
  END_OF_STEP_UPDATE();
  EXPECT_FALSE(END_OF_RUN);
  EXPECT_EQ(JDAY, (100.5 * 86400.0 + 1000.0) / 86400.0);
}

TEST_F(EndOfStep, NextStepFollowsTheStableStepWithinItsLimits) {
  // DLT_FRACTION 0.9, largest step 3600 s; the smallest step so far 3600 s.
  struct Case {
    double stable, previous, minimum, dlt, mindlt;
    const char* what;
  } cases[] = {
      {1000.0, 1000.0, 1.0, 900.0, 900.0, "the fraction of the stable step"},
      {4000.0, 1000.0, 1.0, 1100.0, 1100.0, "growth limited to 10 % over the reference step"},
      {10.0, 1000.0, 50.0, 50.0, 50.0, "never below the minimum step"},
      {10.0, 40.0, 50.0, 44.0, 44.0, "the growth limit applies after the minimum"},
      {4000.0, 3500.0, 1.0, 3600.0, 3600.0, "never above the interval's largest step"},
  };
  for (const Case& c : cases) {
    StillBasin basin;
    DLT_STABLE = c.stable;
    DLT_PREVIOUS = c.previous;
    DLT_MINIMUM = c.minimum;
    END_OF_STEP_UPDATE();
    EXPECT_DOUBLE_EQ(DLT, c.dlt) << c.what;
    EXPECT_DOUBLE_EQ(MINDLT, c.mindlt) << c.what;
    EXPECT_EQ(JDMIN, c.mindlt < 3600.0 ? JDAY : 0.0) << c.what;
    EXPECT_EQ(DLT_STABLE, 3600.0 / 0.9) << c.what;
  }
}

TEST_F(EndOfStep, IntervalsAdvanceOneAtATimeAndOnlyToGivenIntervals) {
  DLT_DATE_COUNT = 3;
  DLT_DATE(2) = 100.5;
  DLT_DATE(3) = 100.505;
  DLT_MAXIMUM(2) = 600.0;
  DLT_FRACTION(2) = 0.5;
  DLT_MAXIMUM(3) = 60.0;
  DLT_FRACTION(3) = 0.25;
  DLT_STABLE = 4000.0;
  END_OF_STEP_UPDATE();  // ends past both dates
  EXPECT_EQ(DLT_INTERVAL, 2);
  EXPECT_EQ(DLT, 600.0);
  EXPECT_EQ(DLT_STABLE, 600.0 / 0.5);
  END_OF_STEP_UPDATE();
  EXPECT_EQ(DLT_INTERVAL, 3);
  EXPECT_EQ(DLT, 60.0);
  EXPECT_EQ(DLT_STABLE, 60.0 / 0.25);
  END_OF_STEP_UPDATE();
  EXPECT_EQ(DLT_INTERVAL, 3);

  // An entry beyond the schedule's count is never taken, whatever it holds.
  StillBasin basin;
  DLT_DATE(2) = 0.0;
  END_OF_STEP_UPDATE();
  EXPECT_EQ(DLT_INTERVAL, 1);
}

TEST_F(EndOfStep, CalendarAdvancesADayOncePerStepAtEachWholeDay) {
  struct Case {
    double dlt;
    int day_before, next_before;
    int day, next;
    int year;
    const char* month;
    const char* gday;
    const char* what;
  } cases[] = {
      {1000.0, 100, 101, 100, 101, 2025, "    April", " 10", "within the day"},
      {43200.0, 100, 101, 101, 102, 2025, "    April", " 11", "ending exactly on the whole day"},
      {3.0 * 86400.0, 100, 101, 101, 102, 2025, "    April", " 11", "a step of three days: one day"},
      {1000.0, 100, 99, 101, 100, 2025, "    April", " 11", "a whole day left behind is caught up"},
      {43200.0, 365, 101, 1, 102, 2026, "  January", "  1", "into the next year"},
  };
  for (const Case& c : cases) {
    StillBasin basin;
    DLT = c.dlt;
    DAY_OF_YEAR = c.day_before;
    NEXT_WHOLE_DAY = c.next_before;
    END_OF_STEP_UPDATE();
    EXPECT_EQ(DAY_OF_YEAR, c.day) << c.what;
    EXPECT_EQ(NEXT_WHOLE_DAY, c.next) << c.what;
    EXPECT_EQ(YEAR, c.year) << c.what;
    EXPECT_EQ(MONTH_NAME, c.month) << c.what;
    EXPECT_EQ(GDAY_TEXT, c.gday) << c.what;
  }
}

TEST_F(EndOfStep, WinterFromDay301AndNotBeforeDay40) {
  struct Case {
    int day;
    bool before, after;
  } cases[] = {
      {301, false, true}, {366, false, true},  {39, true, false}, {1, true, false},
      {40, true, true},   {40, false, false}, {300, true, true}, {300, false, false},
  };
  for (const Case& c : cases) {
    StillBasin basin;
    DAY_OF_YEAR = c.day;
    NEXT_WHOLE_DAY = 1000;  // no day passes in this step
    WINTER_SEASON = c.before;
    END_OF_STEP_UPDATE();
    EXPECT_EQ(WINTER_SEASON, c.after) << "day " << c.day << (c.before ? ", winter before" : "");
  }
  WINTER_SEASON = false;
}

TEST_F(EndOfStep, KineticRatesAreDueEveryIntervalOfSteps) {
  const struct {
    int interval, nit;
    bool due;
  } cases[] = {{1, 7, true}, {3, 7, false}, {3, 8, true}};
  for (const auto& c : cases) {
    StillBasin basin;
    KINETICS_INTERVAL = c.interval;
    NIT = c.nit;
    END_OF_STEP_UPDATE();
    EXPECT_EQ(KINETICS_DUE, c.due) << c.interval << " " << c.nit;
  }
  KINETICS_DUE = false;
}

TEST_F(EndOfStep, NewLevelBecomesTheOldLevelAndTheSavedCopy) {
  for (int i = 1; i <= 7; ++i)
    for (int k = 1; k <= NLAYERS; ++k) {
      U(k, i) = 0.3;
      W(k, i) = 0.01;
      T1(k, i) = 12.0;
      VERTICAL_EDDY_VISCOSITY(k, i) = 1.0e-4;
      CELL_AREA_NEW(k, i) = 11.0;
      BHR(k, i) = 9.0;
      LAYER_CENTRE_DISTANCE_NEW(k, i) = 4.0;
      CELL_SOURCE_FLOW(k, i) = 5.0;
      HEAT_SOURCE(k, i) = 6.0;
    }
  Z.fill(0.2);
  KTI.fill(2);
  SURFACE_LAYER_MEAN_WIDTH.fill(7.0);
  ELWS(6) = 109.8;
  // Surface layers of 1 and 2 m in segments of 1000 and 3000 m: the face
  // between them lies a quarter of the way from one centre to the other.
  H1(2, 4) = 2.0;
  SEGMENT_LENGTH(4) = 3000.0;
  UPSTREAM_HEAD_FLOW(2, 1) = 3.0;
  DOWNSTREAM_HEAD_HEAT_FLUX(3, 1) = 40.0;
  MACROPHYTE_GROUP_ON(1, 1) = true;
  MAC(2, 3, 1) = 4.0;
  MACROPHYTE_COLUMN_MASS(5, 3, 3, 1) = 8.0;
  DLT = 100.0;

  END_OF_STEP_UPDATE();

  EXPECT_TRUE(std::equal(Z.begin(), Z.end(), SZ.begin()));
  EXPECT_EQ(SAVED_SEGMENT_SURFACE_LAYER(4), 2);
  EXPECT_EQ(SAVED_SURFACE_LAYER_MEAN_WIDTH(4), 7.0);
  EXPECT_EQ(ELKT(1), 109.8);
  EXPECT_DOUBLE_EQ(FACE_LAYER_THICKNESS(2, 3), 1.25);
  EXPECT_DOUBLE_EQ(SAVED_FACE_LAYER_THICKNESS(2, 3), 1.25);
  EXPECT_EQ(FACE_LAYER_THICKNESS(2, 7), H1(2, 7));
  EXPECT_EQ(UPSTREAM_HEAD_STEP_VOLUME(2, 1), 300.0);
  EXPECT_EQ(DOWNSTREAM_HEAD_STEP_HEAT(3, 1), 4000.0);
  EXPECT_EQ(MACROPHYTE_CONCENTRATION_SAVED(2, 3, 1), 4.0);
  EXPECT_EQ(MACROPHYTE_COLUMN_MASS_SAVED(5, 3, 3, 1), 8.0);
  // Every cell of the branch and its boundary segments, surface to bottom.
  for (int i = 1; i <= 7; ++i)
    for (int k = 2; k <= 3; ++k) {
      EXPECT_EQ(SU(k, i), 0.3);
      EXPECT_EQ(SAVED_W(k, i), 0.01);
      EXPECT_EQ(T2(k, i), 12.0);
      EXPECT_EQ(SAVED_VERTICAL_EDDY_VISCOSITY(k, i), 1.0e-4);
      EXPECT_EQ(H2(k, i), H1(k, i));
      EXPECT_EQ(CELL_AREA(k, i), 11.0);
      EXPECT_EQ(FACE_AREA(k, i), 9.0);
      EXPECT_EQ(LAYER_CENTRE_DISTANCE(k, i), 4.0);
      EXPECT_EQ(SAVED_LAYER_CENTRE_DISTANCE(k, i), 4.0);
      EXPECT_EQ(CELL_SOURCE_FLOW(k, i), 0.0);
      EXPECT_EQ(HEAT_SOURCE(k, i), 0.0);
    }
  // Above the surface and below the bottom nothing moves.
  EXPECT_EQ(SU(1, 3), 0.0);
  EXPECT_EQ(T2(4, 3), 0.0);
  EXPECT_EQ(CELL_SOURCE_FLOW(4, 3), 5.0);
}

TEST_F(EndOfStep, ConstituentsMoveToTheOldLevelWithNegativesClearedOnlyInTheNewOne) {
  CONSTITUENTS_ON = true;
  NACTIVE_CONSTITUENTS = 1;
  ACTIVE_CONSTITUENT_LIST(1) = 1;
  CONSTITUENT_CONCENTRATION_NEW(2, 3, 1) = -0.5;
  CONSTITUENT_CONCENTRATION_NEW(3, 3, 1) = 2.0;
  CONSTITUENT_CONCENTRATION_NEW(2, 3, 2) = -0.5;  // not active
  BOUNDARY_SOURCE_SINK(2, 3, 1) = 9.0;
  EPIPHYTON_ON(1, 1) = true;
  EPI(2, 3, 1) = -1.0;
  SEDIMENT_ON(1) = true;
  SED(3, 3) = -1.0;
  UPSTREAM_HEAD_CONSTITUENT_FLUX(2, 1, 1) = 0.5;
  DLT = 100.0;

  END_OF_STEP_UPDATE();

  EXPECT_EQ(CONSTITUENT_CONCENTRATION(2, 3, 1), 0.0);
  EXPECT_EQ(CONSTITUENT_CONCENTRATION_OLD(2, 3, 1), -0.5);
  EXPECT_EQ(CONSTITUENT_CONCENTRATION(3, 3, 1), 2.0);
  EXPECT_EQ(CONSTITUENT_CONCENTRATION_OLD(3, 3, 1), 2.0);
  EXPECT_EQ(CONSTITUENT_CONCENTRATION_OLD(2, 3, 2), 0.0);
  EXPECT_EQ(BOUNDARY_SOURCE_SINK(2, 3, 1), 0.0);
  EXPECT_EQ(EPI(2, 3, 1), 0.0);
  EXPECT_EQ(SED(3, 3), 0.0);
  EXPECT_EQ(UPSTREAM_HEAD_STEP_MASS(2, 1, 1), 50.0);
}

TEST_F(EndOfStep, VerticalWeightsAreTheSecondDifferenceOfTheCentreDistances) {
  ULTIMATE(1) = true;
  for (int k = 1; k <= NLAYERS; ++k) {
    LAYER_HEIGHT(k, 1) = 5.0;
    VERTICAL_SPACING_RATIO(k, 1) = 7.0;
  }
  // The last segment of the waterbody: equal distances of 5 m below the
  // surface layer; none above it.
  LAYER_CENTRE_DISTANCE(1, 6) = 0.0;
  LAYER_CENTRE_DISTANCE_NEW(2, 6) = 5.0;
  LAYER_CENTRE_DISTANCE_NEW(3, 6) = 5.0;
  END_OF_STEP_UPDATE();
  EXPECT_EQ(VERTICAL_SPACING_RATIO(2, 1), 0.0);  // a zero distance: no curvature
  EXPECT_EQ(VERTICAL_CURVATURE_WEIGHT_CENTRE(2, 1), 0.0);
  EXPECT_EQ(VERTICAL_SPACING_RATIO(3, 1), 1.0);
  EXPECT_EQ(VERTICAL_CURVATURE_WEIGHT_ABOVE(3, 1), 1.0);
  EXPECT_EQ(VERTICAL_CURVATURE_WEIGHT_CENTRE(3, 1), -2.0);
  EXPECT_EQ(VERTICAL_CURVATURE_WEIGHT_BELOW(3, 1), 1.0);
  EXPECT_EQ(VERTICAL_SPACING_RATIO(4, 1), 7.0);  // the layers did not change: two rows only

  LAYER_CHANGED(1) = true;
  END_OF_STEP_UPDATE();
  EXPECT_EQ(VERTICAL_SPACING_RATIO(4, 1), 0.0);  // layer 4 has no distance below it
  EXPECT_EQ(VERTICAL_SPACING_RATIO(5, 1), 0.0);
}

}  // namespace
}  // namespace tv
