// Linear interpolation in time between the record in force (previous day and
// value) and the record read ahead (next day and value), and its form for the
// wind direction, which takes the short way round across north.
#pragma once

#include <cmath>

#include "boundary/input_records.h"
#include "common/constants.h"

namespace tv {

// Whether a record pair can be interpolated at all: two records of the same
// day, or a file with no record after the one in force, hold the value in force.
inline bool interpolable(double previous_day, double next_day) {
  return next_day != previous_day && next_day < FILE_ENDED_DAY;
}

// The fraction of the previous value at jday: 1 at the previous day, 0 at the
// next; not limited to 0..1 (before the first record or past an unread next
// record the line is extended).
inline double interpolation_fraction(double previous_day, double next_day, double jday) {
  return (next_day - jday) / (next_day - previous_day);
}

inline double interpolated_value(double previous, double next, double r) { return (1.0 - r) * next + r * previous; }

// Wind direction in radians: when the two directions lie more than half a turn
// apart, the smaller is taken a full turn on before the blend. The result is
// not reduced to 0..2 PI.
inline double interpolated_direction(double previous, double next, double r) {
  if (std::fabs(previous - next) > PI) {
    if (next < previous) return (1.0 - r) * (next + 2.0 * PI) + r * previous;
    return (1.0 - r) * next + r * (previous + 2.0 * PI);
  }
  return interpolated_value(previous, next, r);
}

}  // namespace tv
