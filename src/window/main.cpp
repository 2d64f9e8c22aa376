// Program entry with the terminal back end of the run-status layer: started
// in a directory, it runs the case there at once, prints the status texts it
// is given and ends when the run ends. Ctrl-C is the Stop button.
#include <csignal>
#include <cstdio>
#include <thread>

#include "common/run_state.h"
#include "driver/run_model.h"
#include "window/dialog.h"
#include "window/run_status_display.h"

namespace {
extern "C" void on_interrupt(int) { tv::STOP_REQUESTED.store(true); }
}  // namespace

int main() {
  // The start action's fresh flags come first and the interrupt handler
  // right after them, before anything that takes time: from here on a Ctrl-C
  // is never lost and never kills the process, but stops the run at its next
  // step head.
  tv::STOP_REQUESTED.store(false);
  tv::RESTART_REQUESTED.store(false);
  std::signal(SIGINT, on_interrupt);

  tv::Dialog dialog;
  dialog.on_text = [](int id, const std::string& text) {
    if (id == tv::control::STATUS) {
      std::printf("%s\n", text.c_str());
      std::fflush(stdout);
    }
  };

  // The start action: cleared fields, the model thread.
  tv::CLEAR_STATUS(&dialog);
  std::thread model(tv::RUN_MODEL, &dialog);
  model.join();

  const bool failed = tv::ERROR_STOP || tv::STATUS_TEXT == "Could not open tv_con.npt";
  return failed ? 1 : 0;
}
