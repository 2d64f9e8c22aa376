// The withdrawal-output files: four per listed segment.
#pragma once

#include <string>

namespace tv {

void OPEN_WITHDRAWAL_OUTPUTS();
void REOPEN_WITHDRAWAL_OUTPUTS();
void WRITE_WITHDRAWAL_OUTPUTS();

// The 8-character text of a concentration or derived value: three
// significant digits in the general form, right-adjusted.
std::string withdrawal_value_text(double v);

// The day of a record in columns 1-8: 3 decimals below day 10000, 2 from it on.
std::string withdrawal_day_text(double jday);

}  // namespace tv
