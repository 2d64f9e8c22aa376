// The model clock at the start of the run and every date schedule: the time
// step schedule and the ten output schedules. A new run starts at START_DAY
// with its counters at zero and every schedule at its first date (dates before
// the start moved up to it); a restarted run keeps the clock, counters and
// positions of its restart file. Either way every date list holds END_DAY + 1
// after its listed dates, so no schedule moves past its last date, the
// calendar's day count is seeded from JDAY and the first stable step is set.
#include <algorithm>
#include <cmath>

#include "common/calendar.h"
#include "common/constants.h"
#include "common/control_scalars.h"
#include "common/dimensions.h"
#include "common/model_arrays.h"
#include "common/run_scalars.h"
#include "common/run_state.h"
#include "setup/setup_phases.h"

namespace tv {

namespace {
// A schedule of each waterbody: its date list (entry, waterbody), count,
// position and next output day.
struct WaterbodySchedule {
  Array<Real, 2>& dates;
  Array<Integer, 1>& count;
  Array<Integer, 1>& index;
  Array<Real, 1>& next_day;
};

// The seven schedules of a waterbody.
WaterbodySchedule* waterbody_schedules() {
  static WaterbodySchedule s[7] = {
      {SNAPSHOT_OUTPUT_DATES, SNAPSHOT_OUTPUT_DATE_COUNT, SNAPSHOT_OUTPUT_DATE_INDEX, SNAPSHOT_NEXT_OUTPUT_DAY},
      {PROFILE_OUTPUT_DATES, PROFILE_OUTPUT_DATE_COUNT, PROFILE_OUTPUT_DATE_INDEX, PROFILE_NEXT_OUTPUT_DAY},
      {SPREADSHEET_OUTPUT_DATES, SPREADSHEET_OUTPUT_DATE_COUNT, SPREADSHEET_OUTPUT_DATE_INDEX,
       SPREADSHEET_NEXT_OUTPUT_DAY},
      {CONTOUR_OUTPUT_DATES, CONTOUR_OUTPUT_DATE_COUNT, CONTOUR_OUTPUT_DATE_INDEX, CONTOUR_NEXT_OUTPUT_DAY},
      {VECTOR_PLOT_OUTPUT_DATES, VECTOR_PLOT_OUTPUT_DATE_COUNT, VECTOR_PLOT_OUTPUT_DATE_INDEX,
       VECTOR_PLOT_NEXT_OUTPUT_DAY},
      {SCREEN_OUTPUT_DATES, SCREEN_OUTPUT_DATE_COUNT, SCREEN_OUTPUT_DATE_INDEX, SCREEN_NEXT_OUTPUT_DAY},
      {FLUX_OUTPUT_DATES, FLUX_OUTPUT_DATE_COUNT, FLUX_OUTPUT_DATE_INDEX, FLUX_NEXT_OUTPUT_DAY},
  };
  return s;
}

// A date earlier than the start becomes the start.
void raise_to_start(Real& date) {
  if (date < START_DAY) date = START_DAY;
}

// The next output day of a schedule at position 1: its first date, or past
// the end of the run when it lists none.
double first_output_day(double first_date, int32_t count) { return count >= 1 ? first_date : END_DAY + 1.0; }

// Entries count + 1 to NDATESMAX of a list lie past the end of the run.
template <class Entry>
void fill_after_count(int32_t count, Entry&& entry) {
  for (int32_t j = std::max(count, 0) + 1; j <= NDATESMAX; ++j) entry(j) = END_DAY + 1.0;
}

// Days of the years from y to the year before z (366 in a year divisible by 4).
int32_t days_of_years(int32_t y, int32_t z) {
  int32_t n = 0;
  for (int32_t year = y; year < z; ++year) n += year % 4 == 0 ? 366 : 365;
  return n;
}
}  // namespace

void SET_START_TIME() {
  WaterbodySchedule* schedules = waterbody_schedules();

  // 1. A new run: clock, counters, positions, dates before the start and the
  // next output days.
  if (!RESTART_IN) {
    JDAY = START_DAY;
    ELAPSED_SECONDS = START_DAY * DAY_SECONDS;
    DLT = DLT_MAXIMUM(1);
    DLT_PREVIOUS = DLT;
    MINDLT = DLT;
    NIT = 0;
    NV = 0;
    // The step statistics of an earlier run in this process do not carry over.
    DLTAV = 0.0;
    JDMIN = 0.0;

    DLT_INTERVAL = 1;
    RESTART_OUTPUT_DATE_INDEX = 1;
    TIME_SERIES_OUTPUT_DATE_INDEX = 1;
    for (int w = 0; w < 7; ++w) schedules[w].index.fill(1);
    WITHDRAWAL_OUTPUT_DATE_INDEX = 1;

    for (int32_t jw = 1; jw <= NWATERBODIES; ++jw)
      for (int w = 0; w < 7; ++w) {
        WaterbodySchedule& s = schedules[w];
        for (int32_t j = 1; j <= NDATESMAX; ++j) raise_to_start(s.dates(j, jw));
        s.next_day(jw) = NDATESMAX >= 1 ? first_output_day(s.dates(s.index(jw), jw), s.count(jw)) : END_DAY + 1.0;
      }

    for (int32_t j = 1; j <= NDATESMAX; ++j) {
      raise_to_start(TIME_SERIES_OUTPUT_DATES(j));
      raise_to_start(WITHDRAWAL_OUTPUT_DATES(j));
      raise_to_start(RESTART_OUTPUT_DATES(j));
      raise_to_start(DLT_DATE(j));
    }
    const bool dates = NDATESMAX >= 1;
    TIME_SERIES_NEXT_OUTPUT_DAY =
        dates ? first_output_day(TIME_SERIES_OUTPUT_DATES(TIME_SERIES_OUTPUT_DATE_INDEX), TIME_SERIES_OUTPUT_DATE_COUNT)
              : END_DAY + 1.0;
    WITHDRAWAL_NEXT_OUTPUT_DAY =
        dates ? first_output_day(WITHDRAWAL_OUTPUT_DATES(WITHDRAWAL_OUTPUT_DATE_INDEX), WITHDRAWAL_OUTPUT_DATE_COUNT)
              : END_DAY + 1.0;
    RESTART_NEXT_OUTPUT_DAY =
        dates ? first_output_day(RESTART_OUTPUT_DATES(RESTART_OUTPUT_DATE_INDEX), RESTART_OUTPUT_DATE_COUNT)
              : END_DAY + 1.0;
  }

  // 2-3. Every run: the entries after the listed dates lie past the end of
  // the run (of this run's control file, whatever an earlier run used).
  fill_after_count(TIME_SERIES_OUTPUT_DATE_COUNT, [](int32_t j) -> Real& { return TIME_SERIES_OUTPUT_DATES(j); });
  fill_after_count(WITHDRAWAL_OUTPUT_DATE_COUNT, [](int32_t j) -> Real& { return WITHDRAWAL_OUTPUT_DATES(j); });
  fill_after_count(RESTART_OUTPUT_DATE_COUNT, [](int32_t j) -> Real& { return RESTART_OUTPUT_DATES(j); });
  fill_after_count(DLT_DATE_COUNT, [](int32_t j) -> Real& { return DLT_DATE(j); });
  for (int32_t jw = 1; jw <= NWATERBODIES; ++jw)
    for (int w = 0; w < 7; ++w) {
      WaterbodySchedule& s = schedules[w];
      fill_after_count(s.count(jw), [&s, jw](int32_t j) -> Real& { return s.dates(j, jw); });
    }

  // 4. The calendar's day count. JDAY counts days from 1 January of the
  // control file's year; a restart file may hold a year that the calendar
  // has already advanced, so the days of the years passed since are taken off
  // here and not a second time by the calendar.
  const int32_t whole_day = static_cast<int32_t>(std::trunc(JDAY));
  DAY_OF_YEAR = whole_day;
  if (RESTART_IN) DAY_OF_YEAR = whole_day - days_of_years(START_YEAR, YEAR);
  NEXT_WHOLE_DAY = whole_day + 1;

  // The days run so far, also before a restarted run takes its first step.
  ELTMJD = JDAY - START_DAY;

  // 5. The stable step of the current interval.
  DLT_STABLE = DLT_MAXIMUM(DLT_INTERVAL) / DLT_FRACTION(DLT_INTERVAL);
}

}  // namespace tv
