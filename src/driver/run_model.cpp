// The run driver of the model thread. It opens tv_con.npt, has the input read
// and the model initialised, runs the time loop (step head with the read-ahead
// of the inputs and the cap of DLT at the next input day, the attempts until
// one is accepted, the after-acceptance list, the screen schedule) and ends
// the run. Input errors raised anywhere in the run end it through the normal
// end of run with one line in tv.err.
#include "driver/run_model.h"

#include <algorithm>
#include <filesystem>
#include <new>

#include "boundary/input_files.h"
#include "common/calendar.h"
#include "common/clock.h"
#include "common/control_scalars.h"
#include "common/errors.h"
#include "common/model_arrays.h"
#include "common/option_flags.h"
#include "common/run_state.h"
#include "common/units.h"
#include "driver/balance_checks.h"
#include "driver/end_of_step_update.h"
#include "driver/initialize_model.h"
#include "driver/restart_input.h"
#include "grid/active_grid.h"
#include "heat/temperature_step.h"
#include "hydrodynamics/time_step_control.h"
#include "hydrodynamics/waterbody_loops.h"
#include "input/read_input.h"
#include "kinetics/constituent_step.h"
#include "kinetics/macrophyte_geometry.h"
#include "output/finish_run.h"
#include "output/output_files.h"
#include "output/output_pass.h"
#include "output/restart_file.h"
#include "structures/sources_sinks.h"
#include "window/run_status_display.h"
#include "window/run_status_window.h"

namespace tv {

RunOperations default_run_operations() {
  RunOperations o;
  o.read_input = READ_INPUT;
  o.read_restart = READ_RESTART_INPUT;
  o.initialize_model = INITIALIZE_MODEL;
  o.open_output_files = OPEN_OUTPUT_FILES;
  o.update_status = UPDATE_STATUS;
  o.macrophyte_geometry = MACROPHYTE_GEOMETRY;
  o.read_input_files = READ_INPUT_FILES;
  o.interpolate_inputs = INTERPOLATE_INPUTS;
  o.assemble_sources_sinks = ASSEMBLE_SOURCES_SINKS;
  o.waterbody_loop_1 = WATERBODY_LOOP_1;
  o.waterbody_loop_2 = WATERBODY_LOOP_2;
  o.waterbody_loop_3 = TIME_STEP_DECISION;
  o.accept_step = ACCEPT_STEP;
  o.temperature_step = TEMPERATURE_STEP;
  o.constituent_step = CONSTITUENT_STEP;
  o.adjust_active_grid = ADJUST_ACTIVE_GRID;
  o.check_balances = CHECK_BALANCES;
  o.end_of_step_update = END_OF_STEP_UPDATE;
  o.write_outputs = WRITE_OUTPUTS;
  o.write_restart = WRITE_RESTART;
  o.finish_run = FINISH_RUN;
  o.show_run_end = SHOW_RUN_END;
  return o;
}

RunOperations& run_operations() {
  static RunOperations ops = default_run_operations();
  return ops;
}

void OPEN_OBSERVED_ELEVATIONS() {
  UnitFile* f = units::open(OBSERVED_ELEVATION_UNIT, "el_obs.npt", FileMode::read);
  if (!f) throw InputError::whole_file("el_obs.npt", "OBSERVED_ELEVATION_UNIT", "the file cannot be opened");
  std::string line;
  for (int n = 1; n <= 3; ++n)
    if (!f->read_line(line))
      throw InputError::whole_file("el_obs.npt", "OBSERVED_ELEVATION_UNIT",
                                   "the file has fewer than its three header lines");
}

namespace {

// Step 9 of the after-acceptance list: the run-status refresh of every
// waterbody whose screen schedule is due.
void screen_update(RunOperations& ops, Dialog* dialog) {
  for (JW = 1; JW <= NWATERBODIES; ++JW) {
    if (!SCREEN_OUTPUT_ON(JW)) continue;
    int n = SCREEN_OUTPUT_DATE_INDEX(JW);
    bool more_dates = n < NDATESMAX;
    bool due = JDAY >= SCREEN_NEXT_OUTPUT_DAY(JW) || (more_dates && JDAY >= SCREEN_OUTPUT_DATES(n + 1, JW));
    if (!due) continue;
    if (more_dates && JDAY >= SCREEN_OUTPUT_DATES(n + 1, JW)) {
      n = n + 1;
      SCREEN_OUTPUT_DATE_INDEX(JW) = n;
      SCREEN_NEXT_OUTPUT_DAY(JW) = SCREEN_OUTPUT_DATES(n, JW);
    }
    KT = WATERBODY_SURFACE_LAYER(JW);
    SCREEN_NEXT_OUTPUT_DAY(JW) += SCREEN_OUTPUT_FREQUENCY(n, JW);
    ops.update_status(dialog);
    read_clock_texts();
  }
}

// The start of the run, steps 3-16. Returns false when no step is to be taken.
bool start_run(RunOperations& ops, Dialog* dialog) {
  // 3. Control file, bathymetry, graph.npt, model arrays.
  ops.read_input();
  // 4-5. A Restart press always reads rso.opt.
  RESTART_IN = RESTART_IN_WORD == "      ON" || RESTART_REQUESTED.load();
  if (RESTART_REQUESTED.load()) RESTART_IN_FILE = "rso.opt";
  // 6-7. The control file's year is kept before a restart file overwrites
  // YEAR: JDAY counts days from its 1 January.
  JDAY = START_DAY;
  START_YEAR = YEAR;
  if (RESTART_IN) {
    // A restarted run takes its fields from the restart file, not the profiles.
    VERTICAL_PROFILE_FILE_ON.fill(false);
    LONGITUDINAL_PROFILE_FILE_ON.fill(false);
    ops.read_restart();
  }
  // 8.
  ops.initialize_model();
  // 9.
  if (!RESTART_IN) {
    set_control_text(dialog, control::START_TIME, clock_hms_text());
    set_control_text(dialog, control::STATUS, "Executing");
    CPU_SECONDS = 0.0;
  } else {
    CPU_SECONDS = process_cpu_seconds();
  }
  // 10.
  ops.open_output_files();
  if (ERROR_STOP) return false;
  // 11. A restarted run shows its waterbodies once before the first step.
  if (RESTART_IN)
    for (JW = 1; JW <= NWATERBODIES; ++JW)
      if (SCREEN_OUTPUT_ON(JW)) ops.update_status(dialog);
  // 12.
  if (!RESTART_IN) CPU_START_SECONDS = process_cpu_seconds();
  // 13. The plants narrow the geometry; a restart from a file that carries
  // the geometry of the last kinetics pass goes on with that.
  if (MACROPHYTES_ON && CONSTITUENTS_ON && !(RESTART_IN && RESTART_STATE_CARRIED())) ops.macrophyte_geometry();
  // 14-15. Observed elevations, open for the whole run.
  OPEN_OBSERVED_ELEVATIONS();
  OBSERVED_ELEVATION_DAY = 0.0;
  // 16.
  return !END_OF_RUN;
}

// The old-level geometry is tracked while the time loop runs, however it ends.
struct GeometryTracking {
  GeometryTracking() { OLD_LEVEL_GEOMETRY_TRACKING(true); }
  ~GeometryTracking() { OLD_LEVEL_GEOMETRY_TRACKING(false); }
  GeometryTracking(const GeometryTracking&) = delete;
  GeometryTracking& operator=(const GeometryTracking&) = delete;
};

// The time loop. Returns when the run is to end.
void time_loop(RunOperations& ops, Dialog* dialog) {
  const GeometryTracking tracking;
  for (;;) {
    // Step head: END_OF_RUN is tested before STOP_REQUESTED.
    if (END_OF_RUN) return;
    if (STOP_REQUESTED.load()) return;
    if (JDAY >= NEXT_UPDATE_DAY) ops.read_input_files(NEXT_UPDATE_DAY);
    ops.interpolate_inputs();
    // End the step at most one second after the next input day, so that the
    // next step head reads that input.
    SECONDS_TO_UPDATE = (NEXT_UPDATE_DAY - JDAY) * 86400.0;
    DLT = std::min(DLT, SECONDS_TO_UPDATE + 1.0);
    DLT_DISPLAY = DLT;
    if (DLT <= SECONDS_TO_UPDATE + 0.999) {
      DLT_PREVIOUS = DLT;
    } else {
      // cut to the input day: the growth limit keeps referring to the last uncut step
      KLOC = 1;
      ILOC = 1;
    }

    // Attempts until one is accepted; the inputs are not read again.
    for (;;) {
      ops.assemble_sources_sinks();
      ops.waterbody_loop_1();
      ops.waterbody_loop_2();
      StepDecision d = ops.waterbody_loop_3();
      if (d == StepDecision::accepted) break;
      if (d == StepDecision::fatal || ERROR_STOP) return;
    }

    // After acceptance.
    ops.accept_step();
    ops.temperature_step();
    if (CONSTITUENTS_ON) ops.constituent_step();
    ops.adjust_active_grid();
    if (ERROR_STOP) return;
    ops.check_balances();
    ops.end_of_step_update();
    // A state that is not a finite number ends the run before any output.
    if (ERROR_STOP) return;
    ops.write_outputs();
    if (ERROR_STOP) return;
    screen_update(ops, dialog);
  }
}

void end_run_after_error(const std::string& line, const char* status) {
  write_error_line(line);
  ERROR_STOP = true;
  STATUS_TEXT = status;
}

}  // namespace

int RUN_MODEL(Dialog* dialog) {
  RunOperations& ops = run_operations();

  // A run starts from clean flags, whatever an earlier run in this process left.
  ERROR_STOP = false;
  END_OF_RUN = false;
  WARNING_WRITTEN = false;
  RESTART_IN = false;
  STOP_DECISION = false;

  // 1. The current directory, for the window.
  RUN_DIRECTORY = Text<180>();
  {
    std::error_code ec;
    auto cwd = std::filesystem::current_path(ec);
    if (!ec) RUN_DIRECTORY = cwd.string();
  }

  // 2. The control file; without it nothing else runs.
  if (!units::open(CONTROL_UNIT, "tv_con.npt", FileMode::read)) {
    STATUS_TEXT = "Could not open tv_con.npt";
    ops.show_run_end(dialog, STATUS_TEXT, 72);
    return 1;
  }

  try {
    if (start_run(ops, dialog)) time_loop(ops, dialog);
  } catch (const InputError& e) {
    end_run_after_error(e.message(), "Input error - see tv.err");
  } catch (const std::bad_alloc&) {
    end_run_after_error("Runtime error: the model arrays do not fit in memory", "Runtime error - see tv.err");
  }

  // E1. The stop decision, taken once: a stop writes the state to rso.opt,
  // unless a fatal error ended the run. The end of the run and the window
  // act on this decision, never on a later press of Stop.
  STOP_DECISION = STOP_REQUESTED.load() && !ERROR_STOP;
  if (STOP_DECISION) {
    read_clock_texts();
    STATUS_TEXT = "Execution stopped at " + clock_hms_text() + " on " + date_mdy_text();
    try {
      ops.write_restart("rso.opt");
    } catch (const InputError& e) {
      end_run_after_error(e.message(), "Runtime error - see tv.err");
    }
  }
  // E2.
  try {
    ops.finish_run();
  } catch (const InputError& e) {
    end_run_after_error(e.message(), "Runtime error - see tv.err");
    units::close_all();
  }
  units::close(CONTROL_UNIT);
  // E3.
  ops.show_run_end(dialog, STATUS_TEXT, 72);
  // E4.
  return 1;
}

}  // namespace tv
