// Reading the restart file at the start of a restarted run.
#pragma once


namespace tv {

// Replaces the dynamic state by the one saved in RESTART_IN_FILE.
void READ_RESTART_INPUT();

// Whether the restart file read holds the state of record 19 (a file of
// this version), before and after RESTORE_CARRIED_STATE put it in place.
bool RESTART_STATE_CARRIED();

// Puts the state of record 19 in place over what the initialisation of the
// restarted run computed; nothing for a file of an earlier version.
void RESTORE_CARRIED_STATE();

}  // namespace tv
