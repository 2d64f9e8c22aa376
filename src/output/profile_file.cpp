// The profile file of a waterbody. Stands in until its writer is built: the
// file is opened and closed with the run, and nothing is written to it.
#include "output/profile_file.h"

namespace tv {

void WRITE_PROFILE_HEADER(int /*jw*/) {}

void REPOSITION_PROFILE_FILE(int /*jw*/) {}

void WRITE_PROFILE(int /*jw*/) {}

}  // namespace tv
