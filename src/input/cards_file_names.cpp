// The control file's cards 158-194: the names of every further file of the
// run (restart file, time-varying inputs, bathymetry and initial profiles,
// outputs), each taken unchanged from columns 9-80 of its line. None of these
// files is opened here.
#include <vector>

#include "common/dimensions.h"
#include "common/file_names.h"
#include "common/model_arrays.h"
#include "common/run_state.h"
#include "input/bathymetry_names.h"
#include "input/cards.h"
#include "input/reader_state.h"

namespace tv {

namespace {

// A card of one name.
void single_name(CardReader& r, int card, Text<72>& name, const char* value_name) {
  FILE_NAME_CARD_VALUE[static_cast<std::size_t>(card)] = value_name;
  r.begin_card(card, value_name);
  r.next_line(value_name, 9, 72);
  name = r.file_name();
}

// A card of one name per waterbody, branch or tributary (at least one line);
// the line of each name is kept in `lines` when given.
void name_lines(CardReader& r, int card, int32_t n, Array<Text<72>, 1>& names,
                std::vector<int32_t>* lines = nullptr) {
  FILE_NAME_CARD_VALUE[static_cast<std::size_t>(card)] = names.name();
  r.begin_card(card, names.name());
  if (lines) lines->clear();
  if (n < 1) {
    r.next_line(names.name(), 9, 72);
    return;
  }
  for (int32_t j = 1; j <= n; ++j) {
    r.next_line(names.name(), 9, 72);
    names(j) = r.file_name();
    if (lines) lines->push_back(r.line_number());
  }
}

}  // namespace

void READ_FILE_NAME_CARDS(CardReader& r) {
  // Cards 158-162: restart file and the single time-varying input files.
  single_name(r, 158, RESTART_IN_FILE, "RESTART_IN_FILE");
  single_name(r, 159, WITHDRAWAL_FILE, "WITHDRAWAL_FILE");
  single_name(r, 160, GATE_FILE, "GATE_FILE");
  single_name(r, 161, WIND_SHELTER_FILE, "WIND_SHELTER_FILE");
  single_name(r, 162, SHADE_FILE, "SHADE_FILE");

  // Cards 163-167: per waterbody.
  name_lines(r, 163, NWATERBODIES, BATHYMETRY_FILE, &BATHYMETRY_FILE_LINE);
  name_lines(r, 164, NWATERBODIES, METEOROLOGY_FILE);
  name_lines(r, 165, NWATERBODIES, EXTINCTION_FILE);
  name_lines(r, 166, NWATERBODIES, VERTICAL_PROFILE_FILE);
  name_lines(r, 167, NWATERBODIES, LONGITUDINAL_PROFILE_FILE);

  // Cards 168-171: branch inflow and outflow files.
  name_lines(r, 168, NBRANCHES, INFLOW_FILE);
  name_lines(r, 169, NBRANCHES, INFLOW_TEMPERATURE_FILE);
  name_lines(r, 170, NBRANCHES, INFLOW_CONCENTRATION_FILE);
  name_lines(r, 171, NBRANCHES, OUTFLOW_FILE);

  // Cards 172-174: tributaries.
  name_lines(r, 172, NTRIBUTARIES, TRIBUTARY_FILE);
  name_lines(r, 173, NTRIBUTARIES, TRIBUTARY_TEMPERATURE_FILE);
  name_lines(r, 174, NTRIBUTARIES, TRIBUTARY_CONCENTRATION_FILE);

  // Cards 175-186: distributed tributaries, precipitation and head boundaries per branch.
  name_lines(r, 175, NBRANCHES, DISTRIBUTED_TRIBUTARY_FILE);
  name_lines(r, 176, NBRANCHES, DISTRIBUTED_TRIBUTARY_TEMPERATURE_FILE);
  name_lines(r, 177, NBRANCHES, DISTRIBUTED_TRIBUTARY_CONCENTRATION_FILE);
  name_lines(r, 178, NBRANCHES, PRECIPITATION_FILE);
  name_lines(r, 179, NBRANCHES, PRECIPITATION_TEMPERATURE_FILE);
  name_lines(r, 180, NBRANCHES, PRECIPITATION_CONCENTRATION_FILE);
  name_lines(r, 181, NBRANCHES, UPSTREAM_HEAD_FILE);
  name_lines(r, 182, NBRANCHES, UPSTREAM_HEAD_TEMPERATURE_FILE);
  name_lines(r, 183, NBRANCHES, UPSTREAM_HEAD_CONCENTRATION_FILE);
  name_lines(r, 184, NBRANCHES, DOWNSTREAM_HEAD_FILE);
  name_lines(r, 185, NBRANCHES, DOWNSTREAM_HEAD_TEMPERATURE_FILE);
  name_lines(r, 186, NBRANCHES, DOWNSTREAM_HEAD_CONCENTRATION_FILE);

  // Cards 187-192: per-waterbody output files.
  name_lines(r, 187, NWATERBODIES, SNAPSHOT_FILE);
  name_lines(r, 188, NWATERBODIES, PROFILE_FILE);
  name_lines(r, 189, NWATERBODIES, VECTOR_PLOT_FILE);
  name_lines(r, 190, NWATERBODIES, CONTOUR_FILE);
  name_lines(r, 191, NWATERBODIES, SPREADSHEET_FILE);
  name_lines(r, 192, NWATERBODIES, FLUX_TABLE_FILE);

  // Cards 193-194: base name of the time-series files and the spare name.
  single_name(r, 193, TIME_SERIES_FILE, "TIME_SERIES_FILE");
  single_name(r, 194, SPARE_FILE_NAME, "SPARE_FILE_NAME");
}

}  // namespace tv
