// The date schedule of an output kind and the one rule that decides whether
// the kind is due at the end of a step.
#pragma once

#include <cstdint>

namespace tv {

// One kind's schedule (for a per-waterbody kind: one waterbody's entry). The
// lists hold `length` entries (NDATESMAX): dates in Julian days, at which a new
// interval begins, and the interval in days in force from the date at the same
// position on. Entries past the kind's date count hold END_DAY + 1.
struct OutputSchedule {
  bool on = false;
  double* next_day = nullptr;
  int32_t* date_index = nullptr;  // 1-based position of the interval in force
  const double* dates = nullptr;
  const double* frequency = nullptr;
  int32_t length = 0;
};

// Due when the switch is set and jday has reached the next output day or the
// next listed date. When due, the date index advances by at most one listed
// date and the next output day moves one interval on, before anything is
// written. Not due leaves the schedule untouched. A kind without list entries
// is never due.
bool ADVANCE_OUTPUT_SCHEDULE(const OutputSchedule& s, double jday);

}  // namespace tv
