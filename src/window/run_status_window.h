// The run-status window's end-of-run display and its side of the thread
// contract.
#pragma once

#include "common/fixed_text.h"
#include "window/dialog.h"

namespace tv {

// Shows the end time, the final status text, and re-enables the buttons.
void SHOW_RUN_END(Dialog* dialog, const Text<72>& text, int length);

}  // namespace tv
