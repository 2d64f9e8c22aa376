// The calendar date of the model time: the running day count of the year and
// the date that GREGORIAN_DATE derives from it. A year divisible by 4 is a leap
// year; the model does not apply the century rule.
#pragma once

#include <cstdint>

#include "common/fixed_text.h"

namespace tv {

// Year of the control file's start, kept before a restart file overwrites
// YEAR: JDAY counts days from 1 January of this year.
inline int32_t START_YEAR = 0;
inline bool LEAP_YEAR = false;       // YEAR mod 4 = 0
inline int32_t DAY_OF_YEAR = 0;      // running day count within YEAR, 1 = 1 January
inline int32_t NEXT_WHOLE_DAY = 0;   // whole Julian day at which DAY_OF_YEAR next advances
inline Text<9> MONTH_NAME;           // right-justified, "  January" .. " December"
inline int32_t MONTH_NUMBER = 0;     // 1..12
inline int32_t GDAY = 0;             // day of the month, 1..31
// The day of the month as printed beside MONTH_NAME, right-justified in 3 columns.
inline Text<3> GDAY_TEXT;

}  // namespace tv
