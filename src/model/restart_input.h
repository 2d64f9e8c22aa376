// Reading the restart file at the start of a restarted run.
#pragma once


namespace tv {

// Replaces the dynamic state by the one saved in RESTART_IN_FILE.
void READ_RESTART_INPUT();

}  // namespace tv
