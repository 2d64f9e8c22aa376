// The start values of the run-wide scalars, flags and text tables that are not
// option words, and the presence flags that follow from the counts of the
// control file. Runs on a new and on a restarted run alike; only the ice
// cover is kept from the restart file.
#include "common/constants.h"
#include "common/dimensions.h"
#include "common/model_arrays.h"
#include "common/option_flags.h"
#include "common/run_scalars.h"
#include "common/run_state.h"
#include "setup/setup_phases.h"

namespace tv {

namespace {
// Trailing blanks of a name move to its front ("PO4     " becomes "     PO4").
void right_justify(Text<8>& name) {
  std::size_t n = 8;
  while (n > 0 && name[n - 1] == ' ') --n;
  Text<8> r;
  for (std::size_t k = 0; k < n; ++k) r[8 - n + k] = name[k];
  name = r;
}

void right_justify_all(Array<Text<8>, 1>& names) {
  for (Text<8>& name : names) right_justify(name);
}
}  // namespace

void SET_START_VALUES() {
  // 1. Running minima of the grid, lowered by the initial geometry.
  MIN_LAYER_THICKNESS = 1.0e10;
  MIN_SEGMENT_LENGTH = 1.0e10;

  // 2. Cell texts of the output tables: blank, and the missing-value text of
  // the spreadsheet.
  LIMITING_FACTOR_TEXT.fill(BLANK_VALUE_TEXT);
  CELL_VALUE_TEXT.fill(BLANK_VALUE_TEXT);
  SPREADSHEET_VALUE_TEXT.fill(MISSING_VALUE_TEXT);

  // 3. The variable names head columns of the time-series and kinetic-flux
  // files right-justified.
  right_justify_all(CONSTITUENT_NAME);
  right_justify_all(DERIVED_NAME);
  right_justify_all(KINETIC_FLUX_SHORT_NAMES);

  // 4. Title line 11 waits for the run stamp; the status text is clear.
  if (TITLE.size() >= 11) TITLE(11) = Text<72>();
  STATUS_TEXT = Text<72>();
  CONTOUR_ZONE_COUNT.fill(0);

  // 5. Without constituents there are no algal, epiphyton, suspended-solids
  // or CBOD groups for the rest of the run (the arrays keep their size).
  if (!CONSTITUENTS_ON) {
    NALGALGROUPS = 0;
    NEPIPHYTONGROUPS = 0;
    NSUSPENDED_SOLIDS = 0;
    NCBODGROUPS = 0;
  }

  // 6. Light extinction of water over every layer of the waterbody's
  // segments, the boundary segments between its branches included.
  for (int32_t jw = 1; jw <= NWATERBODIES; ++jw) {
    const int32_t first = BRANCH_UP_SEGMENT(FIRST_BRANCH(jw));
    const int32_t last = BRANCH_DOWN_SEGMENT(LAST_BRANCH(jw));
    for (int32_t i = first; i <= last; ++i)
      for (int32_t k = 1; k <= NLAYERS; ++k) EXT(k, i) = WATER_EXTINCTION(jw);
  }

  // 7. Logical start values.
  FLUX_TABLE_OPTION_ON = true;
  VOLUME_CHECK = true;
  if (!RESTART_IN) ICE_COVERED.fill(false);
  FLUX_OUTPUT_ON.fill(false);
  PUMP_RUNNING.fill(false);
  WINTER_SEASON = false;
  GATE_GAS_WITHDRAWAL.fill(false);
  SPILLWAY_GAS_WITHDRAWAL.fill(false);
  BARRIER_CELL.fill(false);
  LAYER2_WARNED = false;
  WARNING_WRITTEN = false;
  CONSTITUENT_PRINT_ON.fill(false);
  DERIVED_PRINT_ON.fill(false);
  ERROR_STOP = false;
  ALGAL_LIMITATION_PRINT_ON.fill(false);
  BRANCH_UPSTREAM_LINKED.fill(false);
  BRANCH_INFLOW_FROM_BRANCH.fill(false);
  BRANCH_OUTFLOW_TO_BRANCH.fill(false);
  UPSTREAM_FROM_BRANCH.fill(false);
  WATERBODY_EXTERNAL_HEAD.fill(false);
  WATERBODY_ZERO_SLOPE.fill(true);
  HYDRO_PRINT_ON.fill(false);
  ONE_LAYER_SEGMENT.fill(false);
  KINETIC_RATES_ON = false;

  // 8. Presence flags.
  BARRIERS_PRESENT = NBARRIER_RANGES > 0;
  GATES_PRESENT = NGATES > 0;
  PIPES_PRESENT = NPIPES > 0;
  PUMPS_PRESENT = NPUMPS > 0;
  SPILLWAYS_PRESENT = NSPILLWAYS > 0;
  TRIBUTARIES_PRESENT = NTRIBUTARIES > 0;
  WITHDRAWALS_PRESENT = NWITHDRAWALS > 0;
}

}  // namespace tv
