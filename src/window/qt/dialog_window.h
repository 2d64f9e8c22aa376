// The window back end of the dialog layer, on Qt 6 Widgets: a fixed-size
// dialog built from the run-status template, whose controls follow the
// layer's texts, enabled states and progress. A call made on the model thread
// is carried out on the window thread by a blocking queued call and returns
// when the widget holds the new state; a call made on the window thread runs
// directly. The window thread never waits for the model thread.
#pragma once

#include <QDialog>

#include <atomic>
#include <functional>
#include <map>

#include "window/dialog.h"
#include "window/dialog_template.h"
#include "window/run_status_window.h"

class QSocketNotifier;

namespace tv {

using DialogCallback = std::function<void(Dialog*, int id, Notification kind)>;

class DialogWindow : public QDialog {
 public:
  DialogWindow(Dialog* dialog, const DialogTemplate& t);
  ~DialogWindow() override;

  // The toolkit operations: a callback for the dialog's own id or for a
  // button (a button without one ends the dialog); the modal run, which
  // reports the dialog initialised before it is first shown and destroyed
  // when it ends.
  void register_callback(int id, DialogCallback callback);
  void open_modal();   // initialise and show; the caller runs the events
  void close_modal();  // the destroyed report
  int run_modal();     // open, run the events until the dialog ends, close

  QWidget* control(int id) const;
  bool has_ended() const { return ended_; }

  // A close request (Escape, the close box, the system menu, a signal):
  // during a run it acts as Stop and the dialog closes when the run's end
  // arrives; a second one during the same run ends the program at once.
  void close_request();

  // Widget updates made off the window thread: none, by construction.
  static std::atomic<int> off_thread_updates;

  // SIGINT and SIGTERM become close requests of this window.
  void watch_termination_signals();

 protected:
  void closeEvent(QCloseEvent* event) override;
  void reject() override;

 private:
  void on_window_thread(const std::function<void()>& update);
  void apply_text(int id, const QString& text);
  void apply_enabled(int id, bool enabled);
  void apply_progress(int position);
  void run_end_arrived();
  void button_pressed(int id);
  void end_dialog();

  Dialog* dialog_;
  std::map<int, QWidget*> controls_;
  std::map<int, DialogCallback> callbacks_;
  bool ended_ = false;
  bool allow_close_ = false;
  bool close_pending_ = false;
  QSocketNotifier* signal_notifier_ = nullptr;
};

// SIGINT and SIGTERM caught from the first moment of the program: each only
// marks itself and wakes the window's event loop (once there is one), which
// turns it into a close request. Installed once; later calls do nothing.
void INSTALL_TERMINATION_HANDLER();

// Whether a SIGINT or SIGTERM has arrived that no close request has taken yet.
bool TERMINATION_SIGNAL_ARRIVED();

// Whether the X display can be opened (a window program needs one). The
// probe keeps its connection until it is destroyed: an X server may reset
// when its last client leaves, and would then refuse the toolkit's own
// connection for a moment. Keep it until the application object exists.
class DisplayProbe {
 public:
  DisplayProbe();
  ~DisplayProbe();
  DisplayProbe(const DisplayProbe&) = delete;
  DisplayProbe& operator=(const DisplayProbe&) = delete;
  bool available() const { return available_; }

 private:
  void* connection_ = nullptr;
  bool available_ = false;
};

}  // namespace tv
