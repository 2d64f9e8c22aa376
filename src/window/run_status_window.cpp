// The run-status window's actions: the start of a run on its own model
// thread, Stop, Restart from rso.opt, the scheduling priority of the model
// thread, and the end-of-run display with which the model thread ends.
#include "window/run_status_window.h"

#include <sched.h>
#include <sys/resource.h>
#include <unistd.h>

#include <system_error>

#ifdef TV_FP_TRAPS
#include <cfenv>
#endif

#include "common/clock.h"
#include "common/run_state.h"
#include "driver/run_model.h"
#include "window/run_status_display.h"

namespace tv {

namespace {

// The model thread's routine: it makes itself known for the priority
// buttons, then runs one whole run. Test builds trap floating-point faults
// here only, not in the toolkit's code on the window thread.
void model_thread_routine(Dialog* dialog) {
  MODEL_THREAD_HANDLE.kernel_id.store(gettid());
#ifdef TV_FP_TRAPS
  feenableexcept(FE_INVALID | FE_DIVBYZERO | FE_OVERFLOW);
#endif
  RUN_MODEL(dialog);
}

// Starts a model thread, after joining the one before it. False when no
// thread could be created; the window then says so and offers Run and Close.
bool start_model_thread(Dialog* dialog) {
  JOIN_MODEL_THREAD();
  MODEL_THREAD_HANDLE.kernel_id.store(0);
  try {
    MODEL_THREAD_HANDLE.thread = std::thread(model_thread_routine, dialog);
  } catch (const std::system_error&) {
    MODEL_THREAD_HANDLE.handle_held = false;
    return false;
  }
  MODEL_THREAD_HANDLE.handle_held = true;
  return true;
}

void thread_not_started(Dialog* dialog) {
  enable_control(dialog, control::STOP, false);
  enable_control(dialog, control::RUN, true);
  enable_control(dialog, control::CLOSE, true);
  set_control_text(dialog, control::STATUS, "Could not start the model thread");
  LAST_RUN_EXIT_STATUS.store(1);
  RUN_WINDOW_STATE = RunWindowState::ended;
}

void start_action(Dialog* dialog) {
  // 1-3.
  CLEAR_STATUS(dialog);
  read_clock_texts();
  RESTART_REQUESTED.store(false);
  STOP_REQUESTED.store(false);
  // 4.
  if (!start_model_thread(dialog)) {
    thread_not_started(dialog);
    return;
  }
  RUN_WINDOW_STATE = RunWindowState::running;
  // 5-7.
  RUN_START_TEXT = clock_hms_text();
  enable_control(dialog, control::RUN, false);
  enable_control(dialog, control::CLOSE, false);
  enable_control(dialog, control::RESTART, false);
  enable_control(dialog, control::STOP, true);
  set_control_text(dialog, control::START_TIME, RUN_START_TEXT.view());
  set_control_text(dialog, control::STATUS, "Executing");
}

void restart_action(Dialog* dialog) {
  STOP_REQUESTED.store(false);
  RESTART_REQUESTED.store(true);
  if (!start_model_thread(dialog)) {
    thread_not_started(dialog);
    return;
  }
  RUN_WINDOW_STATE = RunWindowState::running;
  set_control_text(dialog, control::END_TIME, "");
  enable_control(dialog, control::RUN, false);
  enable_control(dialog, control::CLOSE, false);
  enable_control(dialog, control::RESTART, false);
  enable_control(dialog, control::STOP, true);
  set_control_text(dialog, control::STATUS, "Executing");
}

void stop_action(Dialog* dialog) {
  STOP_REQUESTED.store(true);
  enable_control(dialog, control::STOP, false);
  MODEL_THREAD_HANDLE.handle_held = false;
  if (RUN_WINDOW_STATE == RunWindowState::running) RUN_WINDOW_STATE = RunWindowState::stopping;
}

// The six levels as the thread's scheduling: a nice value under the normal
// policy, or the idle policy. Policy and nice are set together at every
// press; a raise beyond the user's limit fails, unexamined.
struct PriorityLevel {
  int id;
  int policy;
  int nice;
};
constexpr PriorityLevel priority_levels[] = {
    {control::HIGHEST, SCHED_OTHER, -10}, {control::HIGH, SCHED_OTHER, -5},  {control::NORMAL, SCHED_OTHER, 0},
    {control::LOW, SCHED_OTHER, 5},       {control::LOWEST, SCHED_OTHER, 10}, {control::IDLE, SCHED_IDLE, 0},
};

void set_model_thread_priority(const PriorityLevel& level) {
  const pid_t tid = MODEL_THREAD_HANDLE.kernel_id.load();
  if (tid <= 0) return;
  sched_param param{};
  param.sched_priority = 0;
  (void)sched_setscheduler(tid, level.policy, &param);
  (void)setpriority(PRIO_PROCESS, static_cast<id_t>(tid), level.nice);
}

void priority_action(Dialog* dialog, const PriorityLevel& level) {
  ENABLE_PRIORITY_BUTTONS(dialog);
  if (MODEL_THREAD_HANDLE.handle_held) set_model_thread_priority(level);
  enable_control(dialog, level.id, false);
}

}  // namespace

void ENABLE_PRIORITY_BUTTONS(Dialog* dialog) {
  for (int id : {control::IDLE, control::HIGHEST, control::HIGH, control::NORMAL, control::LOW, control::LOWEST})
    enable_control(dialog, id, true);
}

void STATUS_WINDOW_CALLBACK(Dialog* dialog, int id, Notification kind) {
  if (id == control::DIALOG) {
    if (kind == Notification::initialised) start_action(dialog);
    return;
  }
  if (kind != Notification::pressed) return;
  // Run and Restart join the previous model thread. The end-of-run display
  // enables them a moment before the thread's last hand-over reaches the
  // window; a press in that moment would wait for a thread that waits for
  // the window, so it is let go.
  const bool under_way = RUN_WINDOW_STATE == RunWindowState::running || RUN_WINDOW_STATE == RunWindowState::stopping;
  if ((id == control::RUN || id == control::RESTART) && under_way) return;
  switch (id) {
    case control::RUN:
      start_action(dialog);
      return;
    case control::STOP:
      stop_action(dialog);
      return;
    case control::RESTART:
      restart_action(dialog);
      return;
    default:
      break;
  }
  for (const PriorityLevel& level : priority_levels)
    if (level.id == id) priority_action(dialog, level);
}

int RUN_EXIT_STATUS() { return ERROR_STOP || STATUS_TEXT == "Could not open tv_con.npt" ? 1 : 0; }

void SHOW_RUN_END(Dialog* dialog, const Text<72>& text, int length) {
  // 1-2.
  read_clock_texts();
  RUN_END_TEXT = clock_hms_text();
  set_control_text(dialog, control::END_TIME, RUN_END_TEXT.view());
  // 3.
  const std::size_t n = length < 0 ? 0 : static_cast<std::size_t>(length);
  set_control_text(dialog, control::STATUS, text.view().substr(0, n));
  // 4.
  enable_control(dialog, control::STOP, false);
  enable_control(dialog, control::RUN, true);
  enable_control(dialog, control::CLOSE, true);
  // 5. The stop decision of the run, not a Stop pressed after its time loop;
  // a stop whose restart file could not be written is not offered either.
  enable_control(dialog, control::RESTART, STOP_DECISION && !ERROR_STOP);
  LAST_RUN_EXIT_STATUS.store(RUN_EXIT_STATUS());
  report_run_end(dialog);
}

void RUN_END_REACHED() { RUN_WINDOW_STATE = RunWindowState::ended; }

void JOIN_MODEL_THREAD() {
  if (MODEL_THREAD_HANDLE.thread.joinable()) MODEL_THREAD_HANDLE.thread.join();
}

}  // namespace tv
