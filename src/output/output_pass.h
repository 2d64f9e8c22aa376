// The output pass after every accepted step.
#pragma once

#include <string>

namespace tv {

void WRITE_OUTPUTS();

// The scheduled restart file's name: "rso" + the whole part of the day + ".opt".
std::string RESTART_OUT_FILE_NAME(double jday);

}  // namespace tv
