// Program entry of the run-status window: started in the directory of a case,
// it runs the case at once and shows its progress; the window carries further
// runs (Run, Restart) until it is closed. The exit status is that of the last
// run the window ended, non-zero when none ended.
#include <QApplication>

#include "window/qt/dialog_window.h"
#include "window/qt/run_status_window.h"
#include "window/run_status_window.h"

int main(int argc, char** argv) {
  // Ctrl-C and SIGTERM are caught before anything else: starting the toolkit
  // takes long enough for an interrupt to arrive in between.
  tv::INSTALL_TERMINATION_HANDLER();
  std::unique_ptr<QApplication> app = tv::START_WINDOW_TOOLKIT(argc, argv);
  if (!app) return 2;
  tv::RUN_STATUS_WINDOW();
  // The model thread of the last start has made its last call by now.
  tv::JOIN_MODEL_THREAD();
  const bool run_ended = tv::RUN_WINDOW_STATE == tv::RunWindowState::ended;
  return run_ended ? tv::LAST_RUN_EXIT_STATUS.load() : 1;
}
