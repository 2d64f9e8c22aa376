// The small dialog layer that the model thread and the window talk through:
// the run-status dialog's controls (texts, enabled states, progress bar) held
// as plain state, with a back end that shows them. The terminal back end
// prints the status texts; the window back end draws the dialog and carries
// every call made on the model thread over to the window thread; the
// recording back end keeps every call in order, for the tests.
#pragma once

#include <functional>
#include <map>
#include <mutex>
#include <string>
#include <string_view>
#include <vector>

namespace tv {

// Control ids of the run-status dialog (template 101).
namespace control {
constexpr int DIALOG = 101;
constexpr int MINIMUM_TIMESTEP = 1000;
constexpr int START_TIME = 1025;
constexpr int END_TIME = 1027;
constexpr int STATUS = 1038;
constexpr int RUN_DIRECTORY_FIELD = 1054;
constexpr int CPU_TIME = 1052;
constexpr int RUN = 1040;
constexpr int STOP = 1036;
constexpr int RESTART = 1042;
constexpr int CLOSE = 1041;
constexpr int IDLE = 1051;
constexpr int LOWEST = 1044;
constexpr int LOW = 1043;
constexpr int NORMAL = 1050;
constexpr int HIGH = 1045;
constexpr int HIGHEST = 1048;
constexpr int PROGRESS = 1060;
}  // namespace control

struct Dialog {
  std::mutex mutex;
  std::map<int, std::string> texts;
  std::map<int, bool> enabled;
  int progress = 0;
  // Back end hooks (may be empty): called after a text or enabled state
  // changed. They are set before a run starts and stay as they are while the
  // model thread runs.
  std::function<void(int id, const std::string& text)> on_text;
  std::function<void(int id, bool enabled)> on_enable;
  std::function<void(int position)> on_progress;
  // Called by the end-of-run display after its last control update: the
  // model thread makes no further call on the dialog.
  std::function<void()> on_run_end;
};

// Set a control's text (the value's trailing blanks are dropped).
void set_control_text(Dialog* dialog, int id, std::string_view text);
void enable_control(Dialog* dialog, int id, bool enabled);
void set_progress_position(Dialog* dialog, int position);
std::string control_text(Dialog* dialog, int id);
bool control_enabled(Dialog* dialog, int id);
int progress_position(Dialog* dialog);
// The model thread's last call on the dialog (see on_run_end).
void report_run_end(Dialog* dialog);

// The recording back end: every call that reaches the back end, in order.
struct DialogCall {
  enum Kind { set_text, enable, progress, run_end } kind;
  int id;            // control id (0 for progress and run_end)
  std::string text;  // text, trailing blanks dropped
  bool enabled;
  int position;
};
void attach_recording_back_end(Dialog* dialog, std::vector<DialogCall>* calls);

}  // namespace tv
