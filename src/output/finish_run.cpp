// The end of a run: the termination text and run statistics, the files closed
// (tv.wrn kept only when a warning was written, tv.err only after an error),
// the error dump after a fatal error, and the release of every array, so that
// a second run in the same process starts clean.
//
// The end of a run never stays silent about its own failures: a snapshot
// file that cannot take its closing lines, or any output file that cannot be
// closed, replaces the termination text with "Runtime error - see tv.err" and
// puts the reason in tv.err (reopened for appending once it has been closed).
#include "output/finish_run.h"

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <filesystem>
#include <initializer_list>

#include "common/clock.h"
#include "common/errors.h"
#include "common/model_arrays.h"
#include "common/named_views.h"
#include "common/run_scalars.h"
#include "common/run_state.h"
#include "common/text_io.h"
#include "common/units.h"
#include "output/error_dump.h"
#include "output/output_text.h"
#include "output/pending_state.h"
#include "output/release_model_arrays.h"

namespace tv {

namespace {

// Set once tv.err has been closed: a later failure reopens it for appending.
bool error_file_closed = false;

void end_of_run_failure(const std::string& reason) {
  if (!units::is_open(ERR_UNIT)) units::open(ERR_UNIT, "tv.err", FileMode::append);
  model_error(reason);
  if (error_file_closed) units::close(ERR_UNIT);
}

void close_checked(int unit) {
  UnitFile* f = units::get(unit);
  if (!f) return;
  const std::string path = f->path();
  if (!units::close(unit)) end_of_run_failure("Could not close the output file " + path);
}

// Keep or delete one of the run's message files. A file left by an earlier run
// goes too when this run has nothing to say in it.
void keep_or_delete(int unit, const char* name, bool keep) {
  if (units::is_open(unit)) {
    if (keep)
      close_checked(unit);
    else
      units::close_and_delete(unit);
  } else if (!keep) {
    std::error_code ec;
    std::filesystem::remove(name, ec);
  }
}

void left_adjust(Text<72>& t) {
  std::string s = t.str();
  std::size_t p = s.find_first_not_of(' ');
  t = p == std::string::npos ? std::string() : s.substr(p);
}

// Per-waterbody switches and units, read only where the run got far enough to
// allocate them (an input error can end a run anywhere in the reading).
bool switch_on(const Array<Logical, 1>& on, int jw) { return on.allocated() && jw <= on.ubound(1) && on(jw); }
int unit_of(const Array<Integer, 1>& units_of, int jw) {
  return units_of.allocated() && jw <= units_of.ubound(1) ? units_of(jw) : 0;
}

// The highest unit number the run's own files may hold.
int last_run_unit() {
  int last = LAST_UNIT;
  if (WATERBODY_OUTPUT_UNIT.allocated())
    for (int32_t u : WATERBODY_OUTPUT_UNIT) last = std::max(last, u);
  if (TIME_SERIES_UNIT.allocated())
    for (int32_t u : TIME_SERIES_UNIT) last = std::max(last, u);
  if (WITHDRAWAL_OUTPUT_UNIT.allocated())
    for (int32_t u : WITHDRAWAL_OUTPUT_UNIT) last = std::max(last, u);
  return last;
}

}  // namespace

std::string END_OF_RUN_BLOCK() {
  const double violations = NIT == 0 ? 0.0 : static_cast<double>(NV) / static_cast<double>(NIT) * 100.0;
  const int64_t days = whole_part(ELTMJD);
  std::string s;
  s += '\n';
  s += STATUS_TEXT.trimmed();
  s += "\n\n";
  s += "Runtime statistics\n";
  s += "  Grid                 = " + text_I0(NSEGMENTS) + " x " + text_I0(NLAYERS) + "\n";
  s += "  Maximum active cells = " + text_I0(MAX_ACTIVE_CELLS) + "\n";
  s += "  Minimum active cells = " + text_I0(MIN_ACTIVE_CELLS) + "\n";
  s += "  Segment lengths, m   = " + edit_F(MIN_SEGMENT_LENGTH, 0, 1) + "-" + edit_F(MAX_SEGMENT_LENGTH, 0, 1) + "\n";
  s += "  Layer heights, m     = " + edit_F(MIN_LAYER_THICKNESS, 0, 1) + "-" + edit_F(MAX_LAYER_THICKNESS, 0, 1) +
       "\n";
  s += "  Timestep\n";
  s += "    Total iterations   = " + text_I0(NIT) + "\n";
  s += "    # of violations    = " + text_I0(NV) + "\n";
  s += "    % violations       = " + edit_F(violations, 0, 2) + "\n";
  s += "    Average timestep   = " + text_I0(whole_part(DLTAV)) + " sec\n";
  s += "  Simulation time      = " + text_I0(days) + " days " +
       edit_F(24.0 * (ELTMJD - static_cast<double>(days)), 0, 2) + " hours\n";
  s += "  Total CPU runtime    = " + edit_F((CPU_SECONDS - CPU_START_SECONDS) / 60.0, 0, 2) + " min\n";
  return s;
}

void FINISH_RUN() {
  error_file_closed = false;
  // A fatal model error (not an input error, which has no model state to
  // show) is what the error dump is for; failures of the end itself are not.
  const bool fatal_model_error = ERROR_STOP && !(STATUS_TEXT == "Input error - see tv.err");

  // 1-2. Termination text, unless a stop or an error wrote its own.
  read_clock_texts();
  if (!ERROR_STOP && !STOP_DECISION)
    STATUS_TEXT = "Normal termination at " + clock_hms_text() + " on " + date_mdy_text();
  left_adjust(STATUS_TEXT);

  // 3.
  CPU_SECONDS = process_cpu_seconds();

  // 4. The closing block of every snapshot file, then the per-waterbody files,
  // of the waterbodies whose switches the run got far enough to allocate.
  int64_t nwb = 0;
  for (const Array<Logical, 1>* on : {&SNAPSHOT_OUTPUT_ON, &VECTOR_PLOT_OUTPUT_ON, &PROFILE_OUTPUT_ON,
                                      &SPREADSHEET_OUTPUT_ON, &CONTOUR_OUTPUT_ON})
    if (on->allocated()) nwb = std::max<int64_t>(nwb, on->ubound(1));
  nwb = std::min<int64_t>(nwb, NWATERBODIES);
  for (int jw = 1; jw <= nwb; ++jw) {
    if (switch_on(SNAPSHOT_OUTPUT_ON, jw)) {
      const int unit = unit_of(SNAPSHOT_UNIT, jw);
      if (UnitFile* f = units::get(unit)) {
        const std::string path = f->path();
        if (!f->write(END_OF_RUN_BLOCK()) || !f->flush())
          end_of_run_failure("Could not write the end of the run to the snapshot file " + path);
      }
      close_checked(unit);
    }
    if (switch_on(VECTOR_PLOT_OUTPUT_ON, jw)) close_checked(unit_of(VECTOR_PLOT_UNIT, jw));
    if (switch_on(PROFILE_OUTPUT_ON, jw)) close_checked(unit_of(PROFILE_UNIT, jw));
    if (switch_on(SPREADSHEET_OUTPUT_ON, jw)) close_checked(unit_of(SPREADSHEET_UNIT, jw));
    if (switch_on(CONTOUR_OUTPUT_ON, jw)) close_checked(unit_of(CONTOUR_UNIT, jw));
  }

  // 5.
  if (TIME_SERIES_OUTPUT_ON && TIME_SERIES_UNIT.allocated())
    for (int j = 1; j <= std::min<int64_t>(TIME_SERIES_SEGMENT_COUNT, TIME_SERIES_UNIT.ubound(1)); ++j)
      close_checked(TIME_SERIES_UNIT(j));

  // 6-7. The message files by rule.
  keep_or_delete(WRN_UNIT, "tv.wrn", WARNING_WRITTEN);
  keep_or_delete(ERR_UNIT, "tv.err", ERROR_STOP);
  error_file_closed = true;

  // 8. Every further file of the run: the flux, kinetic-flux and
  // withdrawal-output files and the time-varying inputs; then the observed
  // elevations and the culvert warnings, so that a further run in this
  // process reads and writes them from their start.
  const int last = last_run_unit();
  for (int unit = FIRST_CONSECUTIVE_UNIT; unit <= last; ++unit) close_checked(unit);
  units::close(OBSERVED_ELEVATION_UNIT);
  close_checked(CULVERT_WARNING_UNIT);
  units::close_all();

  // 9.
  if (fatal_model_error) WRITE_ERROR_DUMP();

  // 10. Release of every array the run allocated.
  RELEASE_MODEL_ARRAYS();
  QSTR.release();
}

}  // namespace tv
