// The machine's clock and the process's processor time. Tests may fix the
// clock so that status texts are reproducible.
#pragma once

#include <optional>
#include <string>

namespace tv {

struct ClockReading {
  int year, month, day;              // calendar date
  int hour, minute, second, millisecond;
};

// The current local date and time (or the fixed reading set for tests).
ClockReading read_machine_clock();
void fix_clock_for_tests(std::optional<ClockReading> reading);

// RUN_DATE_TEXT and RUN_CLOCK_TEXT := the machine's date and time of day.
void read_clock_texts();

// "hh:mm:ss" from RUN_CLOCK_TEXT and "MM/DD/YY" from RUN_DATE_TEXT.
std::string clock_hms_text();
std::string date_mdy_text();

// Processor time used by the process so far, seconds.
double process_cpu_seconds();

}  // namespace tv
