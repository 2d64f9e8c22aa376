/*
 * Turns one reading of the local time, or the reading fixed for tests, into fixed-column texts;
 * the two formatting functions cut their fields from those stored texts, so they follow the last
 * stored reading, not the running clock.
 */
#include "common/clock.h"

#include <chrono>
#include <ctime>
#include <mutex>

#include "common/run_state.h"
#include "common/text_io.h"

namespace tv {

namespace {
std::mutex clock_mutex;
std::optional<ClockReading> fixed_reading;

std::string two(int v) { return edit_I(v % 100, 2, 2); }
}  // namespace

void fix_clock_for_tests(std::optional<ClockReading> reading) {
  std::lock_guard<std::mutex> lock(clock_mutex);
  fixed_reading = reading;
}

ClockReading read_machine_clock() {
  {
    std::lock_guard<std::mutex> lock(clock_mutex);
    if (fixed_reading) return *fixed_reading;
  }
  auto now = std::chrono::system_clock::now();
  std::time_t t = std::chrono::system_clock::to_time_t(now);
  std::tm tm{};
  localtime_r(&t, &tm);
  // tm has no fraction of a second, so the milliseconds come from the same now and match its
  // seconds.
  auto ms = std::chrono::duration_cast<std::chrono::milliseconds>(now.time_since_epoch()).count() % 1000;
  return ClockReading{tm.tm_year + 1900, tm.tm_mon + 1, tm.tm_mday, tm.tm_hour, tm.tm_min, tm.tm_sec,
                      static_cast<int>(ms)};
}

void read_clock_texts() {
  ClockReading r = read_machine_clock();
  const std::string ms = edit_I(r.millisecond % 1000, 3, 3);
  RUN_CLOCK_TEXT = two(r.hour) + two(r.minute) + two(r.second) + "." + ms;
  // 7 March 2024 gives "20240307" and four blanks, from which date_mdy_text cuts "03/07/24".
  RUN_DATE_TEXT = two(r.year / 100) + two(r.year % 100) + two(r.month) + two(r.day) + "    ";
}

std::string clock_hms_text() {
  std::string_view c = RUN_CLOCK_TEXT.view();
  return std::string(c.substr(0, 2)) + ":" + std::string(c.substr(2, 2)) + ":" + std::string(c.substr(4, 2));
}

std::string date_mdy_text() {
  std::string_view d = RUN_DATE_TEXT.view();
  return std::string(d.substr(4, 2)) + "/" + std::string(d.substr(6, 2)) + "/" + std::string(d.substr(2, 2));
}

double process_cpu_seconds() {
  timespec ts{};
  // Sums the time of all threads, so it can advance faster than wall time.
  clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &ts);
  return static_cast<double>(ts.tv_sec) + static_cast<double>(ts.tv_nsec) * 1e-9;
}

}  // namespace tv
