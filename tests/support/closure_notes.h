// The note a run writes to tv.wrn while the k-epsilon closures are not built
// and their words run the default mixing-length closure (the fixture control
// file and the example case use "     TKE"). Goes with that stand-in.
#pragma once

#include <string>

namespace tv::testing {

inline std::string keps_stand_in_note(int waterbody = 1, const std::string& word = "     TKE") {
  return "Waterbody " + std::to_string(waterbody) + ": the k-epsilon closure \"" + word +
         "\" is not built in this version; the default mixing-length closure is used\n";
}

}  // namespace tv::testing
