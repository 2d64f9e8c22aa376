// The run-status window's end-of-run display.
#include "window/run_status_window.h"

#include "common/clock.h"
#include "common/run_state.h"

namespace tv {

void SHOW_RUN_END(Dialog* dialog, const Text<72>& text, int length) {
  read_clock_texts();
  set_control_text(dialog, control::END_TIME, clock_hms_text());
  set_control_text(dialog, control::STATUS, text.view().substr(0, static_cast<std::size_t>(length)));
  enable_control(dialog, control::STOP, false);
  enable_control(dialog, control::RUN, true);
  enable_control(dialog, control::CLOSE, true);
  // A failed run is not offered for restarting, nor is a stale rso.opt.
  enable_control(dialog, control::RESTART, STOP_REQUESTED.load() && !ERROR_STOP);
}

}  // namespace tv
