// The small dialog layer that the model thread and the window talk through:
// the run-status dialog's controls (texts, enabled states, progress bar) held
// as plain state, with a back end that shows them. The terminal back end
// prints the status texts; the window back end draws the dialog.
#pragma once

#include <functional>
#include <map>
#include <mutex>
#include <string>
#include <string_view>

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
  // Back end hooks (may be empty): called after a text or enabled state changed.
  std::function<void(int id, const std::string& text)> on_text;
  std::function<void(int id, bool enabled)> on_enable;
  std::function<void(int position)> on_progress;
};

// Set a control's text (the value's trailing blanks are dropped).
void set_control_text(Dialog* dialog, int id, std::string_view text);
void enable_control(Dialog* dialog, int id, bool enabled);
void set_progress_position(Dialog* dialog, int position);
std::string control_text(Dialog* dialog, int id);
bool control_enabled(Dialog* dialog, int id);

}  // namespace tv
