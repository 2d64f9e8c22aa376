// The restart file.
#pragma once

#include <string>

namespace tv {

void WRITE_RESTART(const std::string& name);

}  // namespace tv
