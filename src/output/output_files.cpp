// The output files of a run: created with their headers, or reopened and cut
// back after the restored time on a restarted run. The files stay open for
// the whole run; the end of run closes them. The first file that cannot be
// opened ends the opening with its model error.
#include "output/output_files.h"

#include "common/model_arrays.h"
#include "common/named_views.h"
#include "common/run_state.h"
#include "output/contour_file.h"
#include "output/flux_files.h"
#include "output/output_io.h"
#include "output/output_text.h"
#include "output/pending_state.h"
#include "output/profile_file.h"
#include "output/snapshot_file.h"
#include "output/spreadsheet_file.h"
#include "output/time_series_files.h"
#include "output/vector_plot_file.h"
#include "output/withdrawal_outputs.h"

namespace tv {

// Read afresh at each call, so a header written before NACTIVE_CONSTITUENTS is set would get the
// wrong number of groups.
int ACTIVE_CONSTITUENT_COUNT() { return NACTIVE_CONSTITUENTS; }

namespace {

// False means open_output_file has already raised the model error with the file name and reason,
// so callers only return. trimmed() keeps the padding of the fixed-length name out of the path.
bool open_file(int unit, const Text<72>& name, bool append) {
  return open_output_file(unit, name.trimmed(), append) != nullptr;
}

void new_run() {
  // The counter is the shared JW because some per-waterbody calls, such as
  // REPOSITION_SNAPSHOT_FILE, take no waterbody argument; jw is a fixed copy for indexing.
  for (JW = 1; JW <= NWATERBODIES; ++JW) {
    const int jw = JW;
    // Passing false writes the file from its start, so contents left under the same name by an
    // earlier run are lost.
    if (SNAPSHOT_OUTPUT_ON(jw) && !open_file(SNAPSHOT_UNIT(jw), SNAPSHOT_FILE(jw), false)) return;
    if (VECTOR_PLOT_OUTPUT_ON(jw) && !open_file(VECTOR_PLOT_UNIT(jw), VECTOR_PLOT_FILE(jw), false)) return;
    if (PROFILE_OUTPUT_ON(jw) && !open_file(PROFILE_UNIT(jw), PROFILE_FILE(jw), false)) return;
    if (SPREADSHEET_OUTPUT_ON(jw) && !open_file(SPREADSHEET_UNIT(jw), SPREADSHEET_FILE(jw), false)) return;
    if (CONTOUR_OUTPUT_ON(jw) && !open_file(CONTOUR_UNIT(jw), CONTOUR_FILE(jw), false)) return;
    if (FLUX_OUTPUT_ON(jw)) {
      if (!open_file(FLUX_TABLE_UNIT(jw), FLUX_TABLE_FILE(jw), false)) return;
      // This name is built from jw instead of being read from a name array, so it bypasses
      // open_file.
      if (!open_output_file(KINETIC_FLUX_UNIT(jw), kinetic_flux_file_name(jw), false)) return;
    }
    if (FLUX_OUTPUT_ON(jw)) WRITE_KINETIC_FLUX_HEADER(jw);
    if (PROFILE_OUTPUT_ON(jw)) WRITE_PROFILE_HEADER(jw);
    if (SPREADSHEET_OUTPUT_ON(jw)) WRITE_SPREADSHEET_HEADER(jw);
    if (CONTOUR_OUTPUT_ON(jw)) WRITE_CONTOUR_HEADER(jw);
    if (VECTOR_PLOT_OUTPUT_ON(jw)) WRITE_VECTOR_PLOT_HEADER(jw);
    // The header writers return nothing; a failed write shows only in ERROR_STOP.
    if (ERROR_STOP) return;
  }
  OPEN_TIME_SERIES_FILES();
  if (ERROR_STOP) return;
  if (WITHDRAWAL_OUTPUT_ON) OPEN_WITHDRAWAL_OUTPUTS();
}

// No header writer is called for the per-waterbody files here: they are opened with append true,
// and the headers already on disk stay in use.
void restarted_run() {
  for (JW = 1; JW <= NWATERBODIES; ++JW) {
    const int jw = JW;
    if (SNAPSHOT_OUTPUT_ON(jw) && !open_file(SNAPSHOT_UNIT(jw), SNAPSHOT_FILE(jw), true)) return;
    if (VECTOR_PLOT_OUTPUT_ON(jw) && !open_file(VECTOR_PLOT_UNIT(jw), VECTOR_PLOT_FILE(jw), true)) return;
    if (SPREADSHEET_OUTPUT_ON(jw) && !open_file(SPREADSHEET_UNIT(jw), SPREADSHEET_FILE(jw), true)) return;
    if (CONTOUR_OUTPUT_ON(jw) && !open_file(CONTOUR_UNIT(jw), CONTOUR_FILE(jw), true)) return;
    if (PROFILE_OUTPUT_ON(jw) && !open_file(PROFILE_UNIT(jw), PROFILE_FILE(jw), true)) return;
    if (FLUX_OUTPUT_ON(jw)) {
      if (!open_file(FLUX_TABLE_UNIT(jw), FLUX_TABLE_FILE(jw), true)) return;
      if (!open_output_file(KINETIC_FLUX_UNIT(jw), kinetic_flux_file_name(jw), true)) return;
    }
    // Cutting back needs the unit open: cut_back on a closed unit returns false without an error,
    // leaving later records in place.
    if (SNAPSHOT_OUTPUT_ON(jw)) REPOSITION_SNAPSHOT_FILE();
    if (SPREADSHEET_OUTPUT_ON(jw)) REPOSITION_SPREADSHEET_FILE(jw);
    if (PROFILE_OUTPUT_ON(jw)) REPOSITION_PROFILE_FILE(jw);
    if (CONTOUR_OUTPUT_ON(jw)) REPOSITION_CONTOUR_FILE(jw);
    if (VECTOR_PLOT_OUTPUT_ON(jw)) REPOSITION_VECTOR_PLOT_FILE(jw);
    // The day is compared as printed: a restored JDAY of 12.5004 counts as 12.500, so a flux table
    // date line of 12.500 stays and the first at 12.501 is cut.
    if (FLUX_OUTPUT_ON(jw)) REPOSITION_FLUX_FILES(jw);
    if (ERROR_STOP) return;
  }
  if (WITHDRAWAL_OUTPUT_ON) REOPEN_WITHDRAWAL_OUTPUTS();
  if (ERROR_STOP) return;
  REOPEN_TIME_SERIES_FILES();
}

}  // namespace

// On a restarted run JDAY must already be restored, since the cuts are measured against it.
void OPEN_OUTPUT_FILES() {
  if (RESTART_IN)
    restarted_run();
  else
    new_run();
}

}  // namespace tv
