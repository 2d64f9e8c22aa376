// The schedule rule shared by every output kind and the window refresh. The
// next output day is anchored on the listed dates: outputs fall on D(i),
// D(i) + F(i), D(i) + 2 F(i), ..., each written at the end of the first step
// that reaches that day. A step longer than the interval leaves the next day
// behind JDAY, so that every step writes until it catches up.
#include "output/output_schedule.h"

namespace tv {

bool ADVANCE_OUTPUT_SCHEDULE(const OutputSchedule& s, double jday) {
  if (!s.on || s.length < 1) return false;
  int32_t i = *s.date_index;
  if (i < 1 || i > s.length) return false;
  // With the last list entry in force there is no next date to reach.
  const bool next_date_reached = i < s.length && jday >= s.dates[i];  // D(i+1)
  if (!(jday >= *s.next_day || next_date_reached)) return false;
  if (next_date_reached) {
    i = i + 1;
    *s.date_index = i;
    *s.next_day = s.dates[i - 1];
  }
  *s.next_day = *s.next_day + s.frequency[i - 1];
  return true;
}

}  // namespace tv
