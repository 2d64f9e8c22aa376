// Building and running the run-status window.
#pragma once

#include <QApplication>

#include <memory>

#include "window/qt/dialog_window.h"

namespace tv {

// Steps 1-5: the probe of rso.opt, the dialog from its template, the presets
// and the callbacks. The tests open and drive the result themselves.
std::unique_ptr<DialogWindow> BUILD_RUN_STATUS_WINDOW(Dialog* dialog);

// The whole window: built, run modally until it ends, released.
void RUN_STATUS_WINDOW();

// Sets up the toolkit in this process; false (with a message on standard
// error) when no display can be opened. The caller keeps the application.
std::unique_ptr<QApplication> START_WINDOW_TOOLKIT(int& argc, char** argv);

}  // namespace tv
