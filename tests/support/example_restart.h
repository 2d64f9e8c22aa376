// The example reservoir made to continue exactly across a restart: kinetic
// rates every step (a restarted run's first step is always a kinetics pass),
// light extinction by the water alone (the restart file does not carry EXT,
// and a restarted run's first heat budget reads the extinction that its
// initialisation recomputed from the restored constituents), and the attached
// algae and the rooted plants off; the organic sediment stays on.
#pragma once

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
  // A restarted run's first step sees no epiphyton in the constituent
  // operations, and its plants get recomputed rates and widths: both part it
  // from the straight run, so the exact continuation is shown without them.
  replace_card_line(control, "EPIPHYTE      ON", "EPIPHYTE     OFF");
  if (!keep_plants) replace_card_line(control, "MACROPHY      ON", "MACROPHY     OFF");
}

}  // namespace tv::testing
