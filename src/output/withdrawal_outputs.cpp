// The withdrawal-output files. Stand in until their writers are built: no
// file is named, opened or written; the end of run's sweep of the run's units
// closes them once they exist.
#include "output/withdrawal_outputs.h"

namespace tv {

void OPEN_WITHDRAWAL_OUTPUTS() {}

void REOPEN_WITHDRAWAL_OUTPUTS() {}

void WRITE_WITHDRAWAL_OUTPUTS() {}

}  // namespace tv
