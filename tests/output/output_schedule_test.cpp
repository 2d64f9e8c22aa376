// The schedule rule: which steps of a run write an output, for date lists and
// frequency lists as the control file gives them.
#include "output/output_schedule.h"

#include <gtest/gtest.h>

#include <vector>

namespace tv {
namespace {

// A schedule as initialisation leaves it on a new run: index 1, next day the
// first listed date, entries after the count at END_DAY + 1.
struct Schedule {
  std::vector<double> dates, frequency;
  double next_day = 0.0;
  int32_t index = 1;
  bool on = true;

  Schedule(std::vector<double> d, std::vector<double> f, int length, double end_day)
      : dates(std::move(d)), frequency(std::move(f)) {
    const size_t count = dates.size();
    dates.resize(length, end_day + 1.0);
    frequency.resize(length, 0.0);
    next_day = count > 0 ? dates[0] : end_day + 1.0;
  }
  OutputSchedule view() {
    return OutputSchedule{on, &next_day, &index, dates.data(), frequency.data(),
                          static_cast<int32_t>(dates.size())};
  }
};

// The ends of the steps (Julian days) at which the schedule was due.
std::vector<double> due_days(Schedule& s, double start, double step_days, int steps) {
  std::vector<double> out;
  for (int n = 1; n <= steps; ++n) {
    double jday = start + n * step_days;
    if (ADVANCE_OUTPUT_SCHEDULE(s.view(), jday)) out.push_back(jday);
  }
  return out;
}

TEST(OutputSchedule, DailyOutputsAnchoredOnTheListedDate) {
  // Start 100, hourly steps: the first output at the end of the first step,
  // the next at the first step that reaches day 101, and so on.
  Schedule s({100.0}, {1.0}, 3, 103.0);
  std::vector<double> due = due_days(s, 100.0, 1.0 / 24.0, 70);  // to day 102.9
  ASSERT_EQ(due.size(), 3u);
  EXPECT_DOUBLE_EQ(due[0], 100.0 + 1.0 / 24.0);
  EXPECT_NEAR(due[1], 101.0, 1e-9);
  EXPECT_NEAR(due[2], 102.0, 1e-9);
  EXPECT_DOUBLE_EQ(s.next_day, 103.0);
  EXPECT_EQ(s.index, 1);
}

TEST(OutputSchedule, ListedDatesPassedOnePerStep) {
  // Three dates moved to the start day: each of the first two steps writes and
  // advances one date; then the third date's interval applies.
  Schedule s({100.0, 100.0, 100.0}, {5.0, 5.0, 0.5}, 4, 110.0);
  std::vector<double> due = due_days(s, 100.0, 0.25, 8);  // days 100.25 .. 102
  EXPECT_EQ(s.index, 3);
  // 100.25: index 1 -> 2 (next day 105); 100.5: index 2 -> 3 (next day
  // 100.5); from then on every half day.
  std::vector<double> want = {100.25, 100.5, 100.75, 101.0, 101.5, 102.0};
  EXPECT_EQ(due, want);
}

TEST(OutputSchedule, FrequencyChangesAtTheNextDate) {
  // Daily up to day 102, then every half day from 102 on, anchored on 102.
  Schedule s({100.0, 102.0}, {1.0, 0.5}, 2, 110.0);
  std::vector<double> due = due_days(s, 100.0, 0.25, 12);  // to day 103
  std::vector<double> want = {100.25, 101.0, 102.0, 102.5, 103.0};
  EXPECT_EQ(due, want);
  EXPECT_EQ(s.index, 2);
}

TEST(OutputSchedule, StepsLongerThanTheIntervalWriteEveryStep) {
  Schedule s({100.0}, {0.5}, 1, 120.0);
  std::vector<double> due = due_days(s, 100.0, 2.0, 5);
  EXPECT_EQ(due.size(), 5u);
  EXPECT_DOUBLE_EQ(s.next_day, 102.5);  // trails JDAY = 110 by a growing amount
}

TEST(OutputSchedule, IntervalZeroWritesAtEveryStep) {
  Schedule s({100.0}, {0.0}, 2, 101.0);
  EXPECT_EQ(due_days(s, 100.0, 0.1, 10).size(), 10u);
}

TEST(OutputSchedule, EmptyListOrSwitchOffWritesNothing) {
  Schedule empty({}, {}, 3, 101.0);
  EXPECT_TRUE(due_days(empty, 100.0, 0.1, 10).empty());

  Schedule off({100.0}, {0.0}, 3, 101.0);
  off.on = false;
  EXPECT_TRUE(due_days(off, 100.0, 0.1, 10).empty());
  EXPECT_DOUBLE_EQ(off.next_day, 100.0);
  EXPECT_EQ(off.index, 1);

  // No list entries at all (a date-list length of 0) is never due.
  Schedule none({}, {}, 0, 101.0);
  none.next_day = 0.0;
  EXPECT_TRUE(due_days(none, 100.0, 0.1, 10).empty());
}

TEST(OutputSchedule, LastListedDateOfAFullListKeepsItsInterval) {
  // Every entry used: past the last date only JDAY >= next day counts, and
  // nothing beyond the list is read (the vectors have exactly two entries).
  Schedule s({100.0, 101.0}, {1.0, 2.0}, 2, 120.0);
  std::vector<double> due = due_days(s, 100.0, 0.5, 16);  // to day 108
  std::vector<double> want = {100.5, 101.0, 103.0, 105.0, 107.0};
  EXPECT_EQ(due, want);
  EXPECT_EQ(s.index, 2);
}

}  // namespace
}  // namespace tv
