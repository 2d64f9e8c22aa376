// Filling the run-status window's fields from the model's state.
#pragma once

#include "window/dialog.h"

namespace tv {

void UPDATE_STATUS(Dialog* dialog);
void CLEAR_STATUS(Dialog* dialog);

}  // namespace tv
