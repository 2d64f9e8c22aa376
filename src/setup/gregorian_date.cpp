// The calendar date of the model time: the running day count DAY_OF_YEAR of
// YEAR becomes the month name, the month number and the day of the month GDAY;
// a count past the end of the year moves on to the next year, as many years
// as it has passed. A count of 0 or less leaves the date as it was.
#include "common/calendar.h"
#include "common/control_scalars.h"
#include "setup/setup_phases.h"

namespace tv {

namespace {
struct Month {
  const char* name;
  int32_t first_day;   // first day of the month in a common year
  int32_t next_first;  // first day of the next month in a common year
};

// The months of a common year; in a leap year every bound from the end of
// February on moves by one day.
constexpr Month MONTHS[12] = {
    {"  January", 1, 32},    {" February", 32, 60},   {"    March", 60, 91},   {"    April", 91, 121},
    {"      May", 121, 152}, {"     June", 152, 182}, {"     July", 182, 213}, {"   August", 213, 244},
    {"September", 244, 274}, {"  October", 274, 305}, {" November", 305, 335}, {" December", 335, 366},
};
}  // namespace

void GREGORIAN_DATE() {
  // Year ends: a count past the last day of the year moves on a year.
  while (DAY_OF_YEAR >= 366) {
    if (!LEAP_YEAR) {
      DAY_OF_YEAR -= 365;
    } else if (DAY_OF_YEAR == 366) {
      break;  // 31 December of a leap year
    } else {
      DAY_OF_YEAR -= 366;
    }
    YEAR += 1;
    LEAP_YEAR = YEAR % 4 == 0;
  }

  // The first month whose range holds the day. The lower bounds are those of
  // a common year: in a leap year the first day of each month from March on
  // falls in the month above it, so the order of the rows matters.
  const int32_t e = LEAP_YEAR ? 1 : 0;
  const int32_t d = DAY_OF_YEAR;
  for (int m = 0; m < 12; ++m) {
    const Month& mo = MONTHS[m];
    const int32_t upper = mo.next_first + (m == 0 ? 0 : e);
    if (d >= mo.first_day && d < upper) {
      MONTH_NAME = mo.name;
      MONTH_NUMBER = m + 1;
      GDAY = d - (mo.first_day - 1) - (m >= 2 ? e : 0);
      return;
    }
  }
}

}  // namespace tv
