// The calendar of the model time against the civil calendar of the standard
// library, for years in which the two leap-year rules agree, and 1900 on its
// own, where the model's rule (divisible by 4) makes a leap year.
#include <gtest/gtest.h>

#include <chrono>

#include "common/calendar.h"
#include "common/control_scalars.h"
#include "setup/setup_phases.h"

namespace tv {
namespace {

namespace ch = std::chrono;

const char* const MONTH_NAMES[12] = {"  January", " February", "    March", "    April",
                                     "      May", "     June", "     July", "   August",
                                     "September", "  October", " November", " December"};

void set_day(int32_t year, int32_t day) {
  YEAR = year;
  LEAP_YEAR = year % 4 == 0;
  DAY_OF_YEAR = day;
  GREGORIAN_DATE();
}

void expect_civil(const ch::year_month_day& ymd, int32_t day_count) {
  const int month = static_cast<int>(static_cast<unsigned>(ymd.month()));
  EXPECT_EQ(YEAR, static_cast<int>(ymd.year())) << "day count " << day_count;
  EXPECT_EQ(MONTH_NUMBER, month) << "day count " << day_count;
  EXPECT_EQ(GDAY, static_cast<int>(static_cast<unsigned>(ymd.day()))) << "day count " << day_count;
  EXPECT_EQ(MONTH_NAME.str(), MONTH_NAMES[month - 1]) << "day count " << day_count;
  EXPECT_EQ(LEAP_YEAR, YEAR % 4 == 0);
}

// Every day of a common and of a leap year: the day count stays in its year.
TEST(GregorianDate, every_day_of_a_common_and_a_leap_year_matches_the_civil_calendar) {
  for (int year : {2010, 2012}) {
    const int days = year % 4 == 0 ? 366 : 365;
    const ch::sys_days first = ch::year{year} / ch::January / 1;
    for (int d = 1; d <= days; ++d) {
      set_day(year, d);
      EXPECT_EQ(DAY_OF_YEAR, d);
      expect_civil(ch::year_month_day{first + ch::days{d - 1}}, d);
    }
  }
}

// A running count from 1 January 2009 over eleven years: every year end is
// passed in one call, however many years the count is ahead.
TEST(GregorianDate, a_count_several_years_ahead_is_brought_into_its_year) {
  const ch::sys_days first = ch::year{2009} / ch::January / 1;
  for (int d = 1; d <= 4018; ++d) {
    set_day(2009, d);
    expect_civil(ch::year_month_day{first + ch::days{d - 1}}, d);
  }
}

TEST(GregorianDate, year_ends) {
  struct Row {
    int32_t year, day, new_year, new_day, month, gday;
  } rows[] = {
      {2010, 365, 2010, 365, 12, 31}, {2010, 366, 2011, 1, 1, 1},  {2012, 60, 2012, 60, 2, 29},
      {2012, 61, 2012, 61, 3, 1},     {2012, 366, 2012, 366, 12, 31}, {2012, 367, 2013, 1, 1, 1},
      {2010, 731, 2012, 1, 1, 1},
  };
  for (const Row& r : rows) {
    set_day(r.year, r.day);
    EXPECT_EQ(YEAR, r.new_year) << r.year << " day " << r.day;
    EXPECT_EQ(DAY_OF_YEAR, r.new_day) << r.year << " day " << r.day;
    EXPECT_EQ(MONTH_NUMBER, r.month) << r.year << " day " << r.day;
    EXPECT_EQ(GDAY, r.gday) << r.year << " day " << r.day;
  }
}

// The model's rule knows no century years: 1900 has a 29 February and 366 days.
TEST(GregorianDate, nineteen_hundred_is_a_leap_year) {
  set_day(1900, 60);
  EXPECT_TRUE(LEAP_YEAR);
  EXPECT_EQ(MONTH_NAME.str(), " February");
  EXPECT_EQ(GDAY, 29);
  set_day(1900, 61);
  EXPECT_EQ(MONTH_NUMBER, 3);
  EXPECT_EQ(GDAY, 1);
  set_day(1900, 366);
  EXPECT_EQ(YEAR, 1900);
  EXPECT_EQ(MONTH_NAME.str(), " December");
  EXPECT_EQ(GDAY, 31);
  set_day(1900, 367);
  EXPECT_EQ(YEAR, 1901);
  EXPECT_EQ(DAY_OF_YEAR, 1);
  EXPECT_FALSE(LEAP_YEAR);
}

TEST(GregorianDate, a_count_of_zero_or_less_keeps_the_previous_date) {
  set_day(2011, 200);
  const int32_t month = MONTH_NUMBER, gday = GDAY;
  for (int32_t d : {0, -5}) {
    set_day(2011, d);
    EXPECT_EQ(MONTH_NUMBER, month);
    EXPECT_EQ(GDAY, gday);
    EXPECT_EQ(MONTH_NAME.str(), "     July");
    EXPECT_EQ(YEAR, 2011);
  }
}

}  // namespace
}  // namespace tv
