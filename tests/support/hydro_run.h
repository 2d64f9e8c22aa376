// Test helper: a case run in this process through the run driver, as the
// window's Run button starts it, with the driver's operations table open to
// the test so that it can look at the model state between the operations
// (the arrays are released at the end of the run).
#pragma once

#include <functional>
#include <string>

#include "common/run_state.h"
#include "driver/run_model.h"
#include "window/dialog.h"

namespace tv::testing {

// Run the case of the current directory. `customise` may wrap entries of the
// operations table; the table is put back afterwards. Returns the final
// status text, trimmed.
inline std::string run_case_in_process(const std::function<void(RunOperations&)>& customise = {}) {
  run_operations() = default_run_operations();
  if (customise) customise(run_operations());
  STOP_REQUESTED = false;
  RESTART_REQUESTED = false;
  Dialog dialog;
  RUN_MODEL(&dialog);
  run_operations() = default_run_operations();
  return STATUS_TEXT.trimmed();
}

// Wrap an operation of the table: `after` runs right after it.
template <class F>
void call_after(std::function<void()>& op, F after) {
  std::function<void()> inner = op;
  op = [inner, after]() {
    inner();
    after();
  };
}

// Wrap the decision of each attempt: `seen` runs right after it.
template <class F>
void after_decision(RunOperations& ops, F seen) {
  auto inner = ops.waterbody_loop_3;
  ops.waterbody_loop_3 = [inner, seen]() {
    StepDecision d = inner();
    seen(d);
    return d;
  };
}

inline bool normal_termination(const std::string& status) {
  return status.rfind("Normal termination at ", 0) == 0;
}

}  // namespace tv::testing
