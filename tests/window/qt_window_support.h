// Test helpers for the run-status window on a real X server (Xvfb): the one
// application object of the test process, waiting while the window thread
// runs its events, presses through the X server (xdotool), screenshots of
// the window as the server shows it (ImageMagick import), a gate that holds
// the model thread at a chosen step, and the comparison of output files.
#pragma once

#include <sys/wait.h>
#include <unistd.h>

#include <QApplication>
#include <QElapsedTimer>
#include <QLineEdit>
#include <QProcess>
#include <QPushButton>
#include <QThread>
#include <QWindow>
#include <atomic>
#include <cfenv>
#include <chrono>
#include <clocale>
#include <filesystem>
#include <functional>
#include <map>
#include <regex>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "common/run_state.h"
#include "driver/end_of_step_update.h"
#include "driver/run_model.h"
#include "test_support.h"
#include "window/qt/run_status_window.h"
#include "window/run_status_window.h"

namespace tv::testing {

// The window tests need the X server: without one they fail, they never skip.
inline QApplication& window_app() {
  static int argc = 1;
  static char name[] = "tests_window";
  static char* argv[] = {name, nullptr};
  static QApplication* app = [] {
    DisplayProbe display;
    if (!display.available()) {
      ADD_FAILURE() << "no X display: run the window tests under xvfb-run (scripts/run-tests.sh does)";
      std::abort();
    }
    auto* a = new QApplication(argc, argv);
    std::setlocale(LC_NUMERIC, "C");
    return a;
  }();
  return *app;
}

// Runs the window thread's events until `done` holds or the time is up.
inline bool pump_until(const std::function<bool()>& done, double seconds = 180.0) {
  QElapsedTimer t;
  t.start();
  while (!done()) {
    if (t.elapsed() > static_cast<qint64>(seconds * 1000.0)) return false;
    QApplication::processEvents(QEventLoop::AllEvents, 10);
    std::this_thread::sleep_for(std::chrono::milliseconds(1));
  }
  return true;
}
inline void pump_for(int ms) {
  QElapsedTimer t;
  t.start();
  while (t.elapsed() < ms) QApplication::processEvents(QEventLoop::AllEvents, 5);
}

// A program run while the window thread keeps its events going.
inline int run_tool(const QString& program, const QStringList& args) {
  QProcess p;
  p.start(program, args);
  if (!p.waitForStarted(10000)) return -1;
  pump_until([&] { return p.state() == QProcess::NotRunning; }, 30.0);
  return p.exitCode();
}

inline std::string window_id(QWidget* w) { return std::to_string(static_cast<unsigned long>(w->winId())); }

// A click of the mouse at the centre of the control, through the X server.
inline void x_click(QWidget* control) {
  const QPoint c = control->mapToGlobal(control->rect().center());
  run_tool("xdotool", {"mousemove", "--sync", QString::number(c.x()), QString::number(c.y()), "click", "1"});
  pump_for(50);
}

// A key (e.g. "alt+e", "Escape") to the window, through the X server.
inline void x_key(QWidget* window, const char* key) {
  run_tool("xdotool", {"windowfocus", "--sync", QString::fromStdString(window_id(window))});
  pump_for(50);
  run_tool("xdotool", {"key", key});
  pump_for(50);
}

// The window as the X server shows it, into test-artifacts/ of the build tree.
inline std::string screenshot(QWidget* window, const std::string& name) {
  pump_for(200);
  std::filesystem::create_directories(TV_ARTIFACTS_DIR);
  const std::string path = std::string(TV_ARTIFACTS_DIR) + "/" + name + ".png";
  run_tool("import", {"-window", QString::fromStdString(window_id(window)), QString::fromStdString(path)});
  return path;
}
// Width and height of an image, read by ImageMagick.
inline std::string image_size(const std::string& path) {
  QProcess p;
  p.start("identify", {"-format", "%wx%h", QString::fromStdString(path)});
  p.waitForFinished(10000);
  return p.readAllStandardOutput().toStdString();
}

// Holds the model thread after the end-of-step update of step `at` until
// the test opens the gate.
struct StepGate {
  std::atomic<int> at{-1};
  std::atomic<bool> reached{false};
  std::atomic<bool> open{false};
  void reset(int step) {
    at = step;
    reached = false;
    open = false;
  }
  void install(RunOperations& ops) {
    ops.end_of_step_update = [this] {
      END_OF_STEP_UPDATE();
      if (NIT == at.load()) {
        reached.store(true);
        while (!open.load()) std::this_thread::sleep_for(std::chrono::milliseconds(1));
      }
    };
  }
};

inline QString widget_text(DialogWindow& w, int id) {
  auto* e = qobject_cast<QLineEdit*>(w.control(id));
  return e ? e->text() : QString("<no field>");
}
inline bool widget_enabled(DialogWindow& w, int id) { return w.control(id)->isEnabled(); }

// The enabled states of Run, Stop, Restart and Close, as "RSEC" letters.
inline std::string run_buttons(DialogWindow& w) {
  std::string s;
  s += widget_enabled(w, control::RUN) ? 'R' : '-';
  s += widget_enabled(w, control::STOP) ? 'S' : '-';
  s += widget_enabled(w, control::RESTART) ? 'E' : '-';
  s += widget_enabled(w, control::CLOSE) ? 'C' : '-';
  return s;
}

inline bool run_under_way() {
  return RUN_WINDOW_STATE == RunWindowState::running || RUN_WINDOW_STATE == RunWindowState::stopping;
}

inline const std::regex& clock_pattern() {
  static const std::regex r("[0-9][0-9]:[0-9][0-9]:[0-9][0-9]");
  return r;
}

// The files of a case directory, each without the lines that carry the run
// stamp, the clock or the processor time, which differ between two runs.
inline std::map<std::string, std::string> comparable_files(const std::filesystem::path& dir,
                                                           const std::vector<std::string>& skip = {}) {
  static const std::regex stamp("[0-9][0-9]:[0-9][0-9]:[0-9][0-9]|[0-9][0-9]/[0-9][0-9]/[0-9][0-9]|CPU");
  std::map<std::string, std::string> files;
  for (const auto& f : std::filesystem::directory_iterator(dir)) {
    const std::string name = f.path().filename().string();
    bool skipped = false;
    for (const std::string& s : skip) skipped = skipped || name == s;
    if (skipped) continue;
    std::ifstream in(f.path(), std::ios::binary);
    std::string line, kept;
    while (std::getline(in, line))
      if (!std::regex_search(line, stamp)) kept += line + "\n";
    files[name] = kept;
  }
  return files;
}

inline void copy_example(const std::filesystem::path& to) {
  for (const auto& f : std::filesystem::directory_iterator(TV_EXAMPLES_DIR "/reservoir"))
    std::filesystem::copy_file(f.path(), to / f.path().filename());
}

// A window test: the toolkit on this thread without the floating-point
// traps of the test build (the model thread enables its own), a scratch
// directory, and a window that the test opens. TearDown lets a run still
// under way finish, so that no model thread outlives its dialog.
class WindowTest : public ::testing::Test {
 protected:
  void SetUp() override {
    window_app();
    fedisableexcept(FE_ALL_EXCEPT);
    run_operations() = default_run_operations();
    STOP_REQUESTED = false;
    RESTART_REQUESTED = false;
    DialogWindow::off_thread_updates.store(0);
  }
  void TearDown() override {
    gate.open.store(true);
    if (window) {
      if (!pump_until([] { return !run_under_way(); }, 300.0)) {
        ADD_FAILURE() << "the run did not end";
        std::_Exit(4);
      }
      JOIN_MODEL_THREAD();
      window->close_modal();
      window.reset();
    }
    JOIN_MODEL_THREAD();
    run_operations() = default_run_operations();
    fix_clock_for_tests(std::nullopt);
    STOP_REQUESTED = false;
    RESTART_REQUESTED = false;
#ifdef TV_FP_TRAPS
    feenableexcept(FE_INVALID | FE_DIVBYZERO | FE_OVERFLOW);
#endif
  }
  void open() {
    window = BUILD_RUN_STATUS_WINDOW(&dialog);
    window->open_modal();
    // Mapped and exposed on the X server, so that its events reach it.
    ASSERT_TRUE(pump_until(
        [this] { return window->has_ended() || (window->windowHandle() && window->windowHandle()->isExposed()); },
        10.0));
  }
  bool wait_for_end(double seconds = 300.0) { return pump_until([] { return !run_under_way(); }, seconds); }

  StepGate gate;
  Dialog dialog;
  std::unique_ptr<DialogWindow> window;
};

}  // namespace tv::testing
