// Filling the run-status window's fields from the model's state.
#pragma once

#include <cstddef>

#include "common/fixed_text.h"
#include "window/dialog.h"

namespace tv {

// Every field's text is formatted here before it is shown, so that no field
// shows more than its first 1000 characters.
inline constexpr std::size_t STATUS_FIELD_LENGTH = 1000;
inline Text<STATUS_FIELD_LENGTH> STATUS_FIELD_TEXT;
// The clock time hh:mm:ss of the latest refresh (field 1026).
inline Text<8> RUN_CURRENT_TEXT;

// Writes every display field and the progress bar from the model's values
// (waterbody JW, surface layer KT as the caller left it).
void UPDATE_STATUS(Dialog* dialog);
// Blanks the display fields but Start, Status and CPU; progress 0.
void CLEAR_STATUS(Dialog* dialog);

// The share of the run done, in whole per cent, clamped to the bar's 0..100.
int STATUS_PROGRESS_POSITION();

}  // namespace tv
