#include "window/dialog.h"

#include <memory>

namespace tv {

void set_control_text(Dialog* dialog, int id, std::string_view text) {
  if (!dialog) return;
  std::size_t n = text.size();
  while (n > 0 && text[n - 1] == ' ') --n;
  // The trimmed text in a buffer that keeps its room, and the stored text
  // assigned in place: a status refresh of the running model allocates
  // nothing once each control has held its longest text.
  static thread_local std::string trimmed;
  trimmed.assign(text.data(), n);
  {
    std::lock_guard<std::mutex> lock(dialog->mutex);
    dialog->texts[id].assign(trimmed);
  }
  if (dialog->on_text) dialog->on_text(id, trimmed);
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
  // The bar's range is 0..100; the toolkit would ignore a value outside it.
  const int shown = position < 0 ? 0 : (position > 100 ? 100 : position);
  {
    std::lock_guard<std::mutex> lock(dialog->mutex);
    dialog->progress = shown;
    hook = dialog->on_progress;
  }
  if (hook) hook(shown);
}

int progress_position(Dialog* dialog) {
  std::lock_guard<std::mutex> lock(dialog->mutex);
  return dialog->progress;
}

void report_run_end(Dialog* dialog) {
  if (!dialog) return;
  std::function<void()> hook;
  {
    std::lock_guard<std::mutex> lock(dialog->mutex);
    hook = dialog->on_run_end;
  }
  if (hook) hook();
}

void attach_recording_back_end(Dialog* dialog, std::vector<DialogCall>* calls) {
  // The hooks run outside the dialog's lock, from either thread.
  auto log_mutex = std::make_shared<std::mutex>();
  auto add = [calls, log_mutex](DialogCall c) {
    std::lock_guard<std::mutex> lock(*log_mutex);
    calls->push_back(std::move(c));
  };
  dialog->on_text = [add](int id, const std::string& t) { add({DialogCall::set_text, id, t, false, 0}); };
  dialog->on_enable = [add](int id, bool e) { add({DialogCall::enable, id, {}, e, 0}); };
  dialog->on_progress = [add](int p) { add({DialogCall::progress, 0, {}, false, p}); };
  dialog->on_run_end = [add] { add({DialogCall::run_end, 0, {}, false, 0}); };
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
