#include "window/dialog.h"

namespace tv {

void set_control_text(Dialog* dialog, int id, std::string_view text) {
  if (!dialog) return;
  std::size_t n = text.size();
  while (n > 0 && text[n - 1] == ' ') --n;
  std::string t(text.substr(0, n));
  std::function<void(int, const std::string&)> hook;
  {
    std::lock_guard<std::mutex> lock(dialog->mutex);
    dialog->texts[id] = t;
    hook = dialog->on_text;
  }
  if (hook) hook(id, t);
}

void enable_control(Dialog* dialog, int id, bool enabled) {
  if (!dialog) return;
  std::function<void(int, bool)> hook;
  {
    std::lock_guard<std::mutex> lock(dialog->mutex);
    dialog->enabled[id] = enabled;
    hook = dialog->on_enable;
  }
  if (hook) hook(id, enabled);
}

void set_progress_position(Dialog* dialog, int position) {
  if (!dialog) return;
  std::function<void(int)> hook;
  {
    std::lock_guard<std::mutex> lock(dialog->mutex);
    dialog->progress = position < 0 ? 0 : (position > 100 ? 100 : position);
    hook = dialog->on_progress;
  }
  if (hook) hook(position);
}

std::string control_text(Dialog* dialog, int id) {
  std::lock_guard<std::mutex> lock(dialog->mutex);
  auto it = dialog->texts.find(id);
  return it == dialog->texts.end() ? std::string() : it->second;
}

bool control_enabled(Dialog* dialog, int id) {
  std::lock_guard<std::mutex> lock(dialog->mutex);
  auto it = dialog->enabled.find(id);
  return it != dialog->enabled.end() && it->second;
}

}  // namespace tv
