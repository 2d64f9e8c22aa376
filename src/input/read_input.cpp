// The input reader: cards 0-4 fix the dimensions; the state-variable layout,
// the model arrays and the named views follow; then cards 5-194, the
// bathymetry files and graph.npt; last, the output units are numbered and the
// warning and error files are opened.
#include "input/read_input.h"

#include <omp.h>

#include <algorithm>

#include "common/control_scalars.h"
#include "common/errors.h"
#include "common/model_arrays.h"
#include "common/named_views.h"
#include "common/run_state.h"
#include "common/state_layout.h"
#include "common/unit_numbers.h"
#include "common/units.h"
#include "input/card_reader.h"
#include "input/cards.h"
#include "input/reader_state.h"
#include "kinetics/kinetics.h"
#include "numerics/branch_junction.h"
#include "structures/pipe_flow.h"
#include "transport/transport.h"

namespace tv {

namespace {

// A negative dimension would make positions overlap and lists too short.
void refuse_negative(const CardReader& r, int field, std::string_view name, int32_t value) {
  if (value >= 0) return;
  raise_input_error(r.file_name_text(), r.line_number(), field_column(field), field_column(field) + 7, name,
                    "a count must not be negative", field_text(r.line().text, field_column(field), 8));
}

int32_t count_field(const CardReader& r, int field, std::string_view name) {
  int32_t v = r.integer(field, name);
  refuse_negative(r, field, name, v);
  return v;
}

// The grid's extents: a model of no waterbody, branch, segment or layer has
// nothing to compute, and every later card would be short of its lines.
int32_t extent_field(const CardReader& r, int field, std::string_view name, std::string_view what) {
  const int32_t v = count_field(r, field, name);
  if (v == 0)
    raise_input_error(r.file_name_text(), r.line_number(), field_column(field), field_column(field) + 7, name,
                      "the grid needs at least 1 " + std::string(what),
                      field_text(r.line().text, field_column(field), 8));
  return v;
}

void read_dimension_cards(CardReader& r, int32_t& nthreads) {
  // Card 1: grid and threads.
  r.begin_card(1, "NWATERBODIES");
  r.next_line("NWATERBODIES");
  NWATERBODIES = extent_field(r, 1, "NWATERBODIES", "waterbody");
  NBRANCHES = extent_field(r, 2, "NBRANCHES", "branch");
  NSEGMENTS = extent_field(r, 3, "NSEGMENTS", "segment");
  NLAYERS = extent_field(r, 4, "NLAYERS", "layer");
  nthreads = count_field(r, 5, "NTHREADS");
  // Card 2: structure counts.
  r.begin_card(2, "NTRIBUTARIES");
  r.next_line("NTRIBUTARIES");
  NTRIBUTARIES = count_field(r, 1, "NTRIBUTARIES");
  NSTRUCTMAX = count_field(r, 2, "NSTRUCTMAX");
  NBARRIER_RANGES = count_field(r, 3, "NBARRIER_RANGES");
  NWITHDRAWALS = count_field(r, 4, "NWITHDRAWALS");
  NGATES = count_field(r, 5, "NGATES");
  NSPILLWAYS = count_field(r, 6, "NSPILLWAYS");
  NPIPES = count_field(r, 7, "NPIPES");
  NPUMPS = count_field(r, 8, "NPUMPS");
  // Card 3: group counts (columns 65-72 are not read).
  r.begin_card(3, "NGENERIC");
  r.next_line("NGENERIC");
  NGENERIC = count_field(r, 1, "NGENERIC");
  NSUSPENDED_SOLIDS = count_field(r, 2, "NSUSPENDED_SOLIDS");
  NALGALGROUPS = count_field(r, 3, "NALGALGROUPS");
  NEPIPHYTONGROUPS = count_field(r, 4, "NEPIPHYTONGROUPS");
  NCBODGROUPS = count_field(r, 5, "NCBODGROUPS");
  NMACROPHYTEGROUPS = count_field(r, 6, "NMACROPHYTEGROUPS");
  NZOOPLANKTONGROUPS = count_field(r, 7, "NZOOPLANKTONGROUPS");
  // Card 4: date lists.
  r.begin_card(4, "NDATESMAX");
  r.next_line("NDATESMAX");
  NDATESMAX = count_field(r, 1, "NDATESMAX");
}

}  // namespace

void NUMBER_OUTPUT_UNITS(int& counter, int nwaterbodies, int ntime_series, int nwithdrawal_outputs,
                         Array<Integer, 2>& waterbody_units, Array<Integer, 1>& time_series_units,
                         Array<Integer, 2>& withdrawal_units) {
  for (int k = 1; k <= 7; ++k)
    for (int jw = 1; jw <= nwaterbodies; ++jw) waterbody_units(jw, k) = units::take_next(counter);
  for (int j = 1; j <= ntime_series; ++j) time_series_units(j) = units::take_next(counter);
  for (int j = 1; j <= nwithdrawal_outputs; ++j)
    for (int f = 1; f <= 4; ++f) withdrawal_units(j, f) = units::take_next(counter);
}

void READ_INPUT() {
  CLEAR_CARD_PLACES();
  CardReader r(units::get(CONTROL_UNIT), CONTROL_FILE_NAME);

  // 1-2. Title card: three skipped lines, then ten title lines from column 9.
  TITLE.allocate(11);
  r.begin_card(0, "TITLE", 3);
  for (int n = 1; n <= 10; ++n) {
    r.next_line("TITLE", 9, 72);
    TITLE(n) = r.file_name();
  }

  // 3. Dimension cards.
  int32_t nthreads = 0;
  read_dimension_cards(r, nthreads);

  // 4. Worker threads of the parallel loops; 0 means 1.
  if (nthreads == 0) nthreads = 1;
  omp_set_num_threads(nthreads);

  // 5. State-variable layout from the group counts.
  COMPUTE_STATE_POSITIONS();

  // 6. Model arrays, then the computational units' work arrays; dimensions
  // that the machine cannot hold are refused before anything is allocated,
  // the CBOD lists of the layout included.
  CHECK_MODEL_MEMORY();
  FILL_CBOD_LISTS();
  allocate_model_arrays();
  ALLOCATE_TRANSPORT_ARRAYS();
  ALLOCATE_KINETICS_ARRAYS();
  JUNCTION_WORK_ALLOCATE();
  ALLOCATE_CULVERT_ARRAYS();
  ALLOCATE_PIPE_ARRAYS();

  // 7. Named views, the arrays cleared before the cards, the input units.
  ASSOCIATE_NAMED_VIEWS();

  // 8. Cards 5-194.
  READ_TIME_GRID_CARDS(r);
  READ_STRUCTURE_CARDS(r);
  READ_WITHDRAWAL_TRIBUTARY_CARDS(r);
  READ_OUTPUT_CONTROL_CARDS(r);
  READ_CONSTITUENT_CARDS(r);
  READ_GROUP_CARDS(r);
  READ_ORGANIC_NUTRIENT_CARDS(r);
  READ_FILE_NAME_CARDS(r);

  // 9. The control file is done with.
  units::close(CONTROL_UNIT);
  VALIDATE_INPUT(r);
  VALIDATE_FILE_NAMES();

  // 10. Bathymetry of every waterbody.
  READ_BATHYMETRY_FILES();
  VALIDATE_BATHYMETRY();

  // 11. Output units, numbered after the input units of the waterbodies.
  const int ntime_series = std::max(0, TIME_SERIES_SEGMENT_COUNT);
  const int nwithdrawal_outputs = std::max(0, WITHDRAWAL_OUTPUT_SEGMENT_COUNT);
  TIME_SERIES_UNIT.allocate(ntime_series);
  WITHDRAWAL_OUTPUT_UNIT.allocate(nwithdrawal_outputs, 4);
  NUMBER_OUTPUT_UNITS(INPUT_UNIT_START, NWATERBODIES, ntime_series, nwithdrawal_outputs, WATERBODY_OUTPUT_UNIT,
                      TIME_SERIES_UNIT, WITHDRAWAL_OUTPUT_UNIT);

  // 12. Output-variable list.
  READ_GRAPH_FILE();

  // 13-14. Error and warning files, created or truncated.
  if (!open_error_file())
    throw InputError::whole_file("tv.err", "ERR_UNIT", "the error file cannot be created");
  if (!open_warning_file())
    throw InputError::whole_file("tv.wrn", "WRN_UNIT", "the warning file cannot be created");
}

}  // namespace tv
