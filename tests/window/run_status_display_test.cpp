// The run-status display through the recording back end: the literal field
// formats, the lists of the whole model, the progress bar and the blanking
// of a fresh start.
#include "window/run_status_display.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "common/calendar.h"
#include "common/control_scalars.h"
#include "common/model_arrays.h"
#include "common/run_scalars.h"
#include "common/run_state.h"
#include "driver/end_of_step_update.h"

namespace tv {
namespace {

// The text that the back end was last given for a field.
std::string last_text(const std::vector<DialogCall>& calls, int id) {
  // A field that was never written keeps this marker, so it can be told apart from one that was
  // set to an empty text.
  std::string t = "<never set>";
  for (const DialogCall& c : calls)
    if (c.kind == DialogCall::set_text && c.id == id) t = c.text;
  return t;
}

// Releases first so that an array filled earlier can take a new length. The array counts from 1
// and the vector from 0, hence the i + 1.
void fill(Array<Real, 1>& a, const std::vector<double>& v) {
  a.release();
  a.allocate(static_cast<int64_t>(v.size()));
  for (std::size_t i = 0; i < v.size(); ++i) a(static_cast<int64_t>(i + 1)) = v[i];
}

// The model state is global and outlives a test, so SetUp gives the scalars known values and
// TearDown releases the four lists.
class StatusDisplay : public ::testing::Test {
 protected:
  void SetUp() override {
    attach_recording_back_end(&dialog, &calls);
    JW = 1;
    KT = 2;
    NIT = 10;
    NV = 1;
    START_DAY = 100.0;
    END_DAY = 110.0;
    JDAY = 100.0;
    MINDLT = 5.0;
  }
  void TearDown() override {
    for (Array<Real, 1>* a : {&QTR, &TTR, &QWD, &QPUMP}) a->release();
  }
  // Clearing the record first means the text returned comes from this one update and not from an
  // earlier one.
  std::string shown(int id) {
    calls.clear();
    UPDATE_STATUS(&dialog);
    return last_text(calls, id);
  }
  Dialog dialog;
  std::vector<DialogCall> calls;
};

TEST_F(StatusDisplay, FieldsTakeTheirLiteralFormats) {
  MINDLT = 0.25;
  EXPECT_EQ(shown(1000), "0.250");
  MINDLT = 12.7;
  // The fraction is cut off, not rounded: 12.7 gives 12.
  EXPECT_EQ(shown(1000), "12");
  JDAY = 12.5;
  EXPECT_EQ(shown(1002), "12");
  EXPECT_EQ(shown(1013), "12.00");
  MONTH_NAME = "     July";
  GDAY = 3;
  YEAR = 2010;
  EXPECT_EQ(shown(1003), "     July 3, 2010");
  KLOC = 3;
  ILOC = 12;
  EXPECT_EQ(shown(1007), "(3,12)");
  fill(QTR, {1.5, 12.25});
  EXPECT_EQ(shown(1031), "1.500  12.250");
  fill(TTR, {7.5, 10.0});
  EXPECT_EQ(shown(1035), "7.50  10.00");
  QPUMP.release();
  EXPECT_EQ(shown(1056), "");
  // With both counts at zero the percentage must come out as 0.00 rather than fail on a division
  // by zero; below, 1 of 8 gives 12.50.
  NIT = 0;
  NV = 0;
  EXPECT_EQ(shown(1049), "0.00");
  NIT = 8;
  NV = 1;
  EXPECT_EQ(shown(1049), "12.50");
}

TEST_F(StatusDisplay, ALongListShowsItsFirstThousandCharacters) {
  std::vector<double> many(200, 1234.56);  // "1234.56  " nine characters each
  fill(QWD, many);
  // 200 entries of nine characters make 1800. The cut at 1000 keeps 111 whole entries (999
  // characters) and the first digit of the next.
  std::string expected;
  for (int n = 0; n < 200; ++n) expected += "1234.56  ";
  expected.resize(1000);
  while (expected.back() == ' ') expected.pop_back();
  EXPECT_EQ(shown(1046), expected);
}

TEST_F(StatusDisplay, ProgressRunsFromTheStartDayToTheEndDay) {
  struct Case {
    double start, end, jday;
    // The position is a whole percentage, cut off and held at 100: day 101.99 of 100 to 110 gives
    // 19, day 111.5 gives 100. A span of zero length counts as complete.
    int position;
  } cases[] = {{100, 110, 100, 0}, {100, 110, 105, 50}, {100, 110, 110, 100}, {100, 110, 111.5, 100},
               {100, 110, 101.99, 19}, {100, 100, 100, 100}, {100, 100, 100.5, 100}};
  for (const Case& c : cases) {
    START_DAY = c.start;
    END_DAY = c.end;
    JDAY = c.jday;
    calls.clear();
    UPDATE_STATUS(&dialog);
    // Stops the test here on an empty record, since back() needs an element. The progress call
    // must be the last of an update.
    ASSERT_FALSE(calls.empty());
    EXPECT_EQ(calls.back().kind, DialogCall::progress);
    EXPECT_EQ(calls.back().position, c.position) << c.start << " " << c.end << " " << c.jday;
  }
}

TEST_F(StatusDisplay, ClearBlanksEveryDisplayFieldButStartStatusAndCpu) {
  UPDATE_STATUS(&dialog);
  set_control_text(&dialog, control::START_TIME, "10:11:12");
  set_control_text(&dialog, control::STATUS, "Executing");
  set_control_text(&dialog, control::END_TIME, "10:20:00");
  const std::string cpu = control_text(&dialog, control::CPU_TIME);
  // Drops the calls made while filling the fields, so that the loop below sees just those of
  // CLEAR_STATUS.
  calls.clear();
  CLEAR_STATUS(&dialog);
  int blanked = 0;
  for (const DialogCall& c : calls)
    if (c.kind == DialogCall::set_text) {
      EXPECT_EQ(c.text, "");
      EXPECT_NE(c.id, control::START_TIME);
      EXPECT_NE(c.id, control::STATUS);
      EXPECT_NE(c.id, control::CPU_TIME);
      ++blanked;
    }
  // Counts text calls, not distinct fields, so a display field added to or removed from the
  // clearing changes this number.
  EXPECT_EQ(blanked, 42);
  EXPECT_EQ(control_text(&dialog, control::END_TIME), "");
  EXPECT_EQ(control_text(&dialog, control::START_TIME), "10:11:12");
  EXPECT_EQ(control_text(&dialog, control::CPU_TIME), cpu);
  EXPECT_EQ(progress_position(&dialog), 0);
}

}  // namespace
}  // namespace tv
