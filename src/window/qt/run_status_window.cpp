// The run-status window's construction: the restart-file probe, the dialog
// from template 101 with its presets, the one callback of the dialog and its
// buttons, the modal run and the release.
#include "window/qt/run_status_window.h"

#include <QApplication>
#include <clocale>
#include <cstdio>

namespace tv {

namespace {
Dialog RUN_STATUS_DIALOG;
}

std::unique_ptr<DialogWindow> BUILD_RUN_STATUS_WINDOW(Dialog* dialog) {
  // 1. Any failure to open rso.opt counts as no restart file.
  bool restart_file_present = false;
  if (std::FILE* f = std::fopen("rso.opt", "rb")) {
    restart_file_present = true;
    std::fclose(f);
  }
  // 2.
  auto window = std::make_unique<DialogWindow>(dialog, RUN_STATUS_TEMPLATE());
  RUN_WINDOW_STATE = RunWindowState::pending;
  // 3-4.
  set_control_text(dialog, control::STATUS, "Pending execution");
  enable_control(dialog, control::RESTART, restart_file_present);
  enable_control(dialog, control::RUN, false);
  enable_control(dialog, control::STOP, false);
  // 5. Close has no callback: it ends the dialog.
  for (int id : {control::DIALOG, control::RUN, control::STOP, control::RESTART, control::HIGHEST, control::HIGH,
                 control::NORMAL, control::LOW, control::LOWEST, control::IDLE})
    window->register_callback(id, STATUS_WINDOW_CALLBACK);
  return window;
}

void RUN_STATUS_WINDOW() {
  // An interrupt while the program was still starting: no run is begun, so
  // none is left without its end and no restart file is written.
  if (TERMINATION_SIGNAL_ARRIVED()) {
    std::fputs("tarnvale-window: interrupted before the run started; no run was made and no restart file written\n",
               stderr);
    return;
  }
  std::unique_ptr<DialogWindow> window = BUILD_RUN_STATUS_WINDOW(&RUN_STATUS_DIALOG);
  window->watch_termination_signals();
  // 6-7.
  window->run_modal();
  window.reset();
}

std::unique_ptr<QApplication> START_WINDOW_TOOLKIT(int& argc, char** argv) {
  DisplayProbe display;
  if (!display.available()) {
    std::fputs(
        "tarnvale-window: cannot open the display (is DISPLAY set?); "
        "run the case without the window with tarnvale\n",
        stderr);
    return nullptr;
  }
  auto app = std::make_unique<QApplication>(argc, argv);
  // The application object takes the C library's locale from the
  // environment; every text the model reads and writes needs the C one.
  std::setlocale(LC_NUMERIC, "C");
  return app;
}

}  // namespace tv
