// The model thread's run driver: one whole run, from opening tv_con.npt to
// handing the final status text to the window. Every other subsystem is an
// operation that this driver calls at a fixed point of the run.
#pragma once

#include <functional>
#include <string>

#include "common/fixed_text.h"
#include "hydrodynamics/time_step_control.h"
#include "window/dialog.h"

namespace tv {

// The operations the driver calls, in the order it calls them. The defaults are
// the model's own; tests replace single entries to script a run.
struct RunOperations {
  std::function<void()> read_input;
  std::function<void()> read_restart;
  std::function<void()> initialize_model;
  std::function<void()> open_output_files;
  std::function<void(Dialog*)> update_status;
  std::function<void()> macrophyte_geometry;
  std::function<void(double&)> read_input_files;
  std::function<void()> interpolate_inputs;
  std::function<void()> assemble_sources_sinks;
  std::function<void()> waterbody_loop_1;
  std::function<void()> waterbody_loop_2;
  std::function<StepDecision()> waterbody_loop_3;
  std::function<void()> accept_step;
  std::function<void()> temperature_step;
  std::function<void()> constituent_step;
  std::function<void()> adjust_active_grid;
  std::function<void()> check_balances;
  std::function<void()> end_of_step_update;
  std::function<void()> write_outputs;
  std::function<void(const std::string&)> write_restart;
  std::function<void()> finish_run;
  std::function<void(Dialog*, const Text<72>&, int)> show_run_end;
};

RunOperations default_run_operations();
RunOperations& run_operations();  // the table the driver uses

// The thread routine: one run. Returns 1 after a run (nothing reads it).
int RUN_MODEL(Dialog* dialog);

// Open el_obs.npt on its unit and read past its three header lines.
void OPEN_OBSERVED_ELEVATIONS();

}  // namespace tv
