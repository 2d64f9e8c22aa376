// The example reservoir made to continue exactly across a restart: kinetic
// rates every step (a restarted run's first step is always a kinetics pass),
// and light extinction by the water alone (the restart file does not carry
// EXT, and a restarted run's first heat budget reads the extinction that its
// initialisation recomputed from the restored constituents).
#pragma once

#include <stdexcept>
#include <string>

namespace tv::testing {

inline void replace_card_line(std::string& control, const std::string& from, const std::string& to) {
  const std::size_t at = control.find(from);
  if (at == std::string::npos) throw std::runtime_error("example control file lacks \"" + from + "\"");
  control.replace(at, from.size(), to);
}

inline void example_for_exact_restart(std::string& control) {
  replace_card_line(control, "CST COMP      ON     OFF       2", "CST COMP      ON     OFF       1");
  replace_card_line(control, "EX COEF     0.45    0.01     0.2    0.45", "EX COEF     0.45     0.0     0.0    0.45");
  replace_card_line(control, "ALG EX       0.2", "ALG EX       0.0");
  replace_card_line(control, "ZOO EXT      0.2", "ZOO EXT      0.0");
}

}  // namespace tv::testing
