// The withdrawal-output files: four per listed segment.
#pragma once

namespace tv {

void OPEN_WITHDRAWAL_OUTPUTS();
void REOPEN_WITHDRAWAL_OUTPUTS();
void WRITE_WITHDRAWAL_OUTPUTS();

}  // namespace tv
