// The run-status window's side of the thread contract: the start, Stop,
// Restart and priority actions of its buttons, the model thread they start,
// and the end-of-run display that the model thread hands over last.
#pragma once

#include <sys/types.h>

#include <atomic>
#include <thread>

#include "common/fixed_text.h"
#include "window/dialog.h"

namespace tv {

// What the toolkit reports to the window's callback.
enum class Notification { initialised, destroyed, pressed };

// Where the window stands: the state table of the run-status window.
enum class RunWindowState { pending, running, stopping, ended };

// The most recent model thread. The window keeps it joinable until the next
// start (or the end of the program) joins it; Stop only forgets the handle,
// so that a later priority press no longer reaches the thread.
struct ModelThread {
  std::thread thread;
  bool handle_held = false;
  std::atomic<pid_t> kernel_id{0};  // published by the thread when it starts
};
inline ModelThread MODEL_THREAD_HANDLE;

// Window-thread state (the model thread never reads it).
inline RunWindowState RUN_WINDOW_STATE = RunWindowState::pending;
inline Text<8> RUN_START_TEXT;
inline Text<1000> RUN_END_TEXT;
// Exit status of the run that ended last, set by the model thread before its
// last hand-over: 0 after a normal end or a stop, 1 after an error or a
// missing control file. Non-zero while no run has ended.
inline std::atomic<int> LAST_RUN_EXIT_STATUS{1};

// The one callback of the dialog (id 101) and of its buttons.
void STATUS_WINDOW_CALLBACK(Dialog* dialog, int id, Notification kind);
// Enables the six priority buttons.
void ENABLE_PRIORITY_BUTTONS(Dialog* dialog);
// Shows the end time and the final status text and re-enables the buttons;
// Restart only after a run that ended at the user's stop request.
void SHOW_RUN_END(Dialog* dialog, const Text<72>& text, int length);

// The window thread's side of the model thread's last hand-over.
void RUN_END_REACHED();
// Joins the model thread of the previous start; it has made its last call.
void JOIN_MODEL_THREAD();
// The exit status of a run that has ended, from its flags and status text.
int RUN_EXIT_STATUS();

}  // namespace tv
