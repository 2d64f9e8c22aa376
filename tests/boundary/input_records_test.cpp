// The record layer of the time-varying inputs and the interpolation rules, on
// their own: layouts, the ends of a file, malformed numbers, and the blend in
// time with its wind-direction form.
#include "boundary/input_records.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "boundary/interpolation.h"
#include "common/errors.h"
#include "common/units.h"
#include "test_support.h"

namespace tv {
namespace {

using tv::testing::ScratchDir;
using tv::testing::write_file;

constexpr std::string_view NAMES[] = {"QWD_NEXT"};

class Records : public ::testing::Test {
 protected:
  void TearDown() override { units::close_all(); }
  UnitFile& open(const std::string& text) {
    write_file("series.npt", "h1\nh2\nh3\n" + text);
    return open_input_series(60, Text<72>("series.npt"), "WITHDRAWAL_FILE");
  }
  ScratchDir dir;
  InputRecord rec;
};

TEST_F(Records, ListOverLinesTakesNineValuesPerLineAndNoMore) {
  // 9 values fill one line; the 10th stands alone in columns 9-16 of a second
  // line; the record ends with its last value, so the next line is the next record.
  UnitFile& f = open(
      "     1.0     1.0     2.0     3.0     4.0     5.0     6.0     7.0     8.0     9.0\n"
      "     2.0    11.0    12.0    13.0    14.0    15.0    16.0    17.0    18.0    19.0\n"
      "ignored!    20.0\n"
      "     3.0       7\n");
  ASSERT_TRUE(read_input_record(f, RecordLayout::day_and_list_over_lines, 9, "DAY", NAMES, rec));
  EXPECT_EQ(rec.day, 1.0);
  EXPECT_EQ(rec.values, (std::vector<double>{1, 2, 3, 4, 5, 6, 7, 8, 9}));
  ASSERT_TRUE(read_input_record(f, RecordLayout::day_and_list_over_lines, 10, "DAY", NAMES, rec));
  EXPECT_EQ(rec.day, 2.0);
  EXPECT_EQ(rec.values.back(), 20.0);
  EXPECT_EQ(f.line_number(), 6);
  // A field without a point is a whole number, and a short line reads as zeros.
  ASSERT_TRUE(read_input_record(f, RecordLayout::day_and_list_over_lines, 3, "DAY", NAMES, rec));
  EXPECT_EQ(rec.values, (std::vector<double>{7, 0, 0}));
  EXPECT_FALSE(read_input_record(f, RecordLayout::day_and_list_over_lines, 3, "DAY", NAMES, rec));
}

TEST_F(Records, DayAloneWhenNoValueAndListOnOneLine) {
  UnitFile& f = open("    10.5\n    11.5     1.5   2.5E1    -3.0 9999.0\n");
  ASSERT_TRUE(read_input_record(f, RecordLayout::day_and_list_over_lines, 0, "DAY", NAMES, rec));
  EXPECT_EQ(rec.day, 10.5);
  EXPECT_TRUE(rec.values.empty());
  ASSERT_TRUE(read_input_record(f, RecordLayout::day_and_list_on_one_line, 3, "DAY", NAMES, rec));
  EXPECT_EQ(rec.values, (std::vector<double>{1.5, 25.0, -3.0}));  // the fourth field is not read
}

TEST_F(Records, BlankLinesBetweenRecordsAndAtTheEndAreNoRecords) {
  UnitFile& f = open("     1.0     5.0\n\n        \n     2.0     6.0\n\n\n");
  ASSERT_TRUE(read_input_record(f, RecordLayout::day_and_value, 1, "DAY", NAMES, rec));
  ASSERT_TRUE(read_input_record(f, RecordLayout::day_and_value, 1, "DAY", NAMES, rec));
  EXPECT_EQ(rec.day, 2.0);
  EXPECT_EQ(rec.values[0], 6.0);
  EXPECT_FALSE(read_input_record(f, RecordLayout::day_and_value, 1, "DAY", NAMES, rec));
  EXPECT_EQ(rec.day, 2.0);  // untouched at the end of the file
}

// Each failure names file, line, columns, the value's name and the text found;
// a record that fails leaves the record handed in untouched.
TEST_F(Records, FailuresAreInputErrorsThatLeaveTheRecordUntouched) {
  struct Case {
    const char* text;
    int nvalues;
    AtEnd at_end;
    const char* message;
  } cases[] = {
      {"     1.0    1.2x\n", 1, AtEnd::ends_file,
       "Input error in series.npt, line 4, columns 9-16, QWD_NEXT: not a number \"    1.2x\""},
      {"    1,5      1.0\n", 1, AtEnd::ends_file,
       "Input error in series.npt, line 4, columns 1-8, DAY: not a number \"    1,5 \""},
      {"     1.0     1.0     2.0     3.0     4.0     5.0     6.0     7.0     8.0     9.0\n", 10, AtEnd::ends_file,
       "Input error in series.npt, line 5, columns 9-16, QWD_NEXT: the file ends inside a record \"\""},
      {"", 1, AtEnd::first_record,
       "Input error in series.npt, line 4, columns 1-8, DAY: the file holds no record \"\""},
      {"", 1, AtEnd::inside_group,
       "Input error in series.npt, line 4, columns 1-8, DAY: the file ends inside the records of one day \"\""},
  };
  for (const Case& c : cases) {
    UnitFile& f = open(c.text);
    rec.day = -7.0;
    rec.values = {-7.0};
    try {
      read_input_record(f, RecordLayout::day_and_list_over_lines, c.nvalues, "DAY", NAMES, rec, c.at_end);
      ADD_FAILURE() << "no error for " << c.text;
    } catch (const InputError& e) {
      EXPECT_EQ(e.message(), c.message);
    }
    EXPECT_EQ(rec.day, -7.0);
    EXPECT_EQ(rec.values, std::vector<double>{-7.0});
    units::close_all();
  }
}

TEST_F(Records, OpeningNeedsTheFileAndItsThreeHeaderLines) {
  try {
    open_input_series(60, Text<72>("missing.npt"), "GATE_FILE");
    ADD_FAILURE();
  } catch (const InputError& e) {
    EXPECT_EQ(e.message(), "Input error in missing.npt, GATE_FILE: the file cannot be opened");
  }
  try {
    open_input_series(60, Text<72>(), "GATE_FILE");
    ADD_FAILURE();
  } catch (const InputError& e) {
    EXPECT_EQ(e.message(), "Input error in tv_con.npt, GATE_FILE: no file is named for this input");
  }
  write_file("short.npt", "h1\nh2\n");
  try {
    open_input_series(61, Text<72>("short.npt"), "GATE_FILE");
    ADD_FAILURE();
  } catch (const InputError& e) {
    EXPECT_EQ(e.message(), "Input error in short.npt, GATE_FILE: the file ends within its three header lines");
  }
}

TEST(Interpolation, LinearBetweenTheTwoRecordsAndBeyond) {
  struct Case {
    double jday, expected;
  } cases[] = {
      {10.0, 4.0},   // at the previous day: the previous value
      {11.0, 6.0},   // halfway: the mean
      {12.0, 8.0},   // at the next day: the next value
      {9.0, 2.0},    // before the first record: the line extended backwards
      {13.0, 10.0},  // past an unread next record: extended forwards
  };
  for (const Case& c : cases)
    EXPECT_DOUBLE_EQ(interpolated_value(4.0, 8.0, interpolation_fraction(10.0, 12.0, c.jday)), c.expected) << c.jday;
  EXPECT_FALSE(interpolable(10.0, 10.0));
  EXPECT_FALSE(interpolable(10.0, FILE_ENDED_DAY));
  EXPECT_TRUE(interpolable(10.0, 12.0));
}

TEST(Interpolation, WindDirectionTakesTheShortWayAcrossNorth) {
  // 6.0 to 0.3 halfway: just past north, held above 2 PI.
  EXPECT_DOUBLE_EQ(interpolated_direction(6.0, 0.3, 0.5), (6.0 + 0.3 + 2.0 * PI) / 2.0);
  // 0.3 to 6.0 a quarter of the way: a little east of north, never southerly.
  EXPECT_DOUBLE_EQ(interpolated_direction(0.3, 6.0, 0.75), 0.25 * 6.0 + 0.75 * (0.3 + 2.0 * PI));
  // Exactly half a turn apart: the ordinary blend.
  EXPECT_DOUBLE_EQ(interpolated_direction(0.0, PI, 0.5), PI / 2.0);
  EXPECT_DOUBLE_EQ(interpolated_direction(1.0, 2.0, 0.25), 1.75);
}

}  // namespace
}  // namespace tv
