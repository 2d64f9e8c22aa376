// The example reservoir reduced for the restart comparisons of its plot and
// time-series files over the whole of its span: kinetic rates every step,
// light extinction by the water alone, and the attached algae and the rooted
// plants off; the organic sediment stays on. (A restart continues the
// example as shipped exactly too: the case table of the restart tests shows
// it over a short span; these reduced variants keep the long runs light.)
#pragma once

#include <cstdio>
#include <stdexcept>
#include <string>

namespace tv::testing {

inline void replace_card_line(std::string& control, const std::string& from, const std::string& to) {
  const std::size_t at = control.find(from);
  if (at == std::string::npos) throw std::runtime_error("example control file lacks \"" + from + "\"");
  control.replace(at, from.size(), to);
}

// `keep_plants` leaves the rooted plants on: their start-up geometry then
// narrows the restored cells, which must keep their heat.
inline void example_for_exact_restart(std::string& control, bool keep_plants = false) {
  replace_card_line(control, "CST COMP      ON     OFF       2", "CST COMP      ON     OFF       1");
  replace_card_line(control, "EX COEF     0.45    0.01     0.2    0.45", "EX COEF     0.45     0.0     0.0    0.45");
  replace_card_line(control, "ALG EX       0.2", "ALG EX       0.0");
  replace_card_line(control, "ZOO EXT      0.2", "ZOO EXT      0.0");
  replace_card_line(control, "MACRO EX    0.01", "MACRO EX     0.0");
  replace_card_line(control, "EPIPHYTE      ON", "EPIPHYTE     OFF");
  if (!keep_plants) replace_card_line(control, "MACROPHY      ON", "MACROPHY     OFF");
}

// The example over a shorter span than its own of day 60 to 120, for the
// tests whose assertions hold over any span: whole, their runs under the
// sanitizers were the longest of the suite.
inline void example_span(std::string& control, double start_day, double end_day) {
  char fields[32];
  std::snprintf(fields, sizeof fields, "%8.1f%8.1f", start_day, end_day);
  replace_card_line(control, "TIME CON    60.0   120.0    2024", std::string("TIME CON") + fields + "    2024");
}

}  // namespace tv::testing
