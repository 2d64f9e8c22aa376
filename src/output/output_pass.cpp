// The output pass after every accepted step: every kind whose schedule is
// due writes, in a fixed order (time series; per waterbody the snapshot,
// profile, spreadsheet, vector-plot, contour and flux files; the withdrawal
// outputs; last the scheduled restart file, so that every record of the step
// belongs to the state the restart file holds). A failed write ends the pass
// with its model error.
#include "output/output_pass.h"

#include "common/dimensions.h"
#include "common/model_arrays.h"
#include "common/output_file_names.h"
#include "common/run_state.h"
#include "output/contour_file.h"
#include "output/flux_files.h"
#include "output/output_schedule.h"
#include "output/output_state.h"
#include "output/output_text.h"
#include "output/pending_state.h"
#include "output/profile_file.h"
#include "output/restart_file.h"
#include "output/snapshot_file.h"
#include "output/spreadsheet_file.h"
#include "output/time_series_files.h"
#include "output/vector_plot_file.h"
#include "output/withdrawal_outputs.h"

namespace tv {

namespace {

// The entry of waterbody jw of a per-waterbody schedule.
OutputSchedule per_waterbody(const Array<Logical, 1>& on, Array<Real, 1>& next, Array<Integer, 1>& index,
                             const Array<Real, 2>& dates, const Array<Real, 2>& frequency, int jw) {
  const bool lists = NDATESMAX > 0;
  return OutputSchedule{on(jw), &next(jw), &index(jw), lists ? &dates(1, jw) : nullptr,
                        lists ? &frequency(1, jw) : nullptr, NDATESMAX};
}

OutputSchedule run_wide(bool on, double& next, int32_t& index, const Array<Real, 1>& dates,
                        const Array<Real, 1>& frequency) {
  const bool lists = NDATESMAX > 0;
  return OutputSchedule{on, &next, &index, lists ? &dates(1) : nullptr, lists ? &frequency(1) : nullptr, NDATESMAX};
}

bool due(const OutputSchedule& s) { return ADVANCE_OUTPUT_SCHEDULE(s, JDAY); }

}  // namespace

std::string RESTART_OUT_FILE_NAME(double jday) { return restart_out_file_name_of_day(whole_part(jday)); }

void WRITE_OUTPUTS() {
  // 1. Time series.
  if (due(run_wide(TIME_SERIES_OUTPUT_ON, TIME_SERIES_NEXT_OUTPUT_DAY, TIME_SERIES_OUTPUT_DATE_INDEX,
                   TIME_SERIES_OUTPUT_DATES, TIME_SERIES_OUTPUT_FREQUENCY)))
    WRITE_TIME_SERIES();
  if (ERROR_STOP) return;

  // 2. Per waterbody.
  for (JW = 1; JW <= NWATERBODIES; ++JW) {
    const int jw = JW;
    if (due(per_waterbody(SNAPSHOT_OUTPUT_ON, SNAPSHOT_NEXT_OUTPUT_DAY, SNAPSHOT_OUTPUT_DATE_INDEX,
                          SNAPSHOT_OUTPUT_DATES, SNAPSHOT_OUTPUT_FREQUENCY, jw)))
      WRITE_SNAPSHOT();
    if (ERROR_STOP) return;
    if (due(per_waterbody(PROFILE_OUTPUT_ON, PROFILE_NEXT_OUTPUT_DAY, PROFILE_OUTPUT_DATE_INDEX,
                          PROFILE_OUTPUT_DATES, PROFILE_OUTPUT_FREQUENCY, jw)))
      WRITE_PROFILE(jw);
    if (due(per_waterbody(SPREADSHEET_OUTPUT_ON, SPREADSHEET_NEXT_OUTPUT_DAY, SPREADSHEET_OUTPUT_DATE_INDEX,
                          SPREADSHEET_OUTPUT_DATES, SPREADSHEET_OUTPUT_FREQUENCY, jw)))
      WRITE_SPREADSHEET(jw);
    if (due(per_waterbody(VECTOR_PLOT_OUTPUT_ON, VECTOR_PLOT_NEXT_OUTPUT_DAY, VECTOR_PLOT_OUTPUT_DATE_INDEX,
                          VECTOR_PLOT_OUTPUT_DATES, VECTOR_PLOT_OUTPUT_FREQUENCY, jw)))
      WRITE_VECTOR_PLOT(jw);
    if (due(per_waterbody(CONTOUR_OUTPUT_ON, CONTOUR_NEXT_OUTPUT_DAY, CONTOUR_OUTPUT_DATE_INDEX,
                          CONTOUR_OUTPUT_DATES, CONTOUR_OUTPUT_FREQUENCY, jw)))
      WRITE_CONTOUR(jw);
    // One schedule serves the flux table and its kinetic-flux record.
    if (due(per_waterbody(FLUX_OUTPUT_ON, FLUX_NEXT_OUTPUT_DAY, FLUX_OUTPUT_DATE_INDEX, FLUX_OUTPUT_DATES,
                          FLUX_OUTPUT_FREQUENCY, jw))) {
      WRITE_FLUX_TABLES(jw);
      WRITE_KINETIC_FLUX_RECORD(jw);
    }
    if (ERROR_STOP) return;
  }

  // 3. Withdrawal outputs.
  if (due(run_wide(WITHDRAWAL_OUTPUT_ON, WITHDRAWAL_NEXT_OUTPUT_DAY, WITHDRAWAL_OUTPUT_DATE_INDEX,
                   WITHDRAWAL_OUTPUT_DATES, WITHDRAWAL_OUTPUT_FREQUENCY)))
    WRITE_WITHDRAWAL_OUTPUTS();
  if (ERROR_STOP) return;

  // 4. Scheduled restart file, named after the whole day: rso12.opt at day 12.9.
  if (due(run_wide(RESTART_OUTPUT_ON, RESTART_NEXT_OUTPUT_DAY, RESTART_OUTPUT_DATE_INDEX, RESTART_OUTPUT_DATES,
                   RESTART_OUTPUT_FREQUENCY))) {
    RESTART_DAY_TEXT = text_I0(whole_part(JDAY));
    RESTART_OUT_FILE = RESTART_OUT_FILE_NAME(JDAY);
    WRITE_RESTART(RESTART_OUT_FILE.trimmed());
  }
}

}  // namespace tv
