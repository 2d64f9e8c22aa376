// Association of the named views with their parent slots, once per run after
// every model array has been allocated and before card 5 is read; then the
// clearing of the tributary-entry arrays and output date lists, and the unit
// numbers of the waterbodies' bathymetry and initial-profile files and of
// graph.npt, handed out from 40.
#include "common/named_views.h"

#include "common/state_layout.h"
#include "common/unit_numbers.h"
#include "common/units.h"

namespace tv {
namespace {

template <class... A>
void clear_arrays(A&... arrays) {
  (arrays.fill(typename A::value_type{}), ...);
}

}  // namespace

void ASSOCIATE_NAMED_VIEWS() {
  // Lay every view onto its parent slot or slots.
#define TV_CELL_VIEW(name, parent, slot) associate_slot(name, parent, slot);
#define TV_GROUP_VIEW(name, parent, first, last) associate_group(name, parent, first, last);
#define TV_RATE_VIEW(name, parent, kind) associate_slot(name, parent, kind);
#define TV_UNIT_VIEW(name, parent, column) associate_slot(name, parent, column);
#include "common/named_views.def"
#undef TV_CELL_VIEW
#undef TV_GROUP_VIEW
#undef TV_RATE_VIEW
#undef TV_UNIT_VIEW

  // Every tributary entry and every date-list entry starts at 0.
  clear_arrays(ITR, TRIBUTARY_BRANCH, TRIBUTARY_TOP_LAYER, TRIBUTARY_BOTTOM_LAYER);
  clear_arrays(QTR, TTR, CTR, TRIBUTARY_LAYER_FRACTION, SNAPSHOT_OUTPUT_DATES, TIME_SERIES_OUTPUT_DATES,
               PROFILE_OUTPUT_DATES, SPREADSHEET_OUTPUT_DATES, CONTOUR_OUTPUT_DATES, VECTOR_PLOT_OUTPUT_DATES,
               SCREEN_OUTPUT_DATES, FLUX_OUTPUT_DATES, WITHDRAWAL_OUTPUT_DATES, RESTART_OUTPUT_DATES,
               TRIBUTARY_BOTTOM_ELEVATION, TRIBUTARY_TOP_ELEVATION);

  // Three input files per waterbody from unit 40, then graph.npt; the counter
  // is left at the next free unit.
  INPUT_UNIT_START = FIRST_CONSECUTIVE_UNIT;
  for (int32_t jw = 1; jw <= NWATERBODIES; ++jw) {
    BATHYMETRY_UNIT(jw) = units::take_next(INPUT_UNIT_START);
    VERTICAL_PROFILE_UNIT(jw) = units::take_next(INPUT_UNIT_START);
    LONGITUDINAL_PROFILE_UNIT(jw) = units::take_next(INPUT_UNIT_START);
  }
  GRAPH_FILE_UNIT = units::take_next(INPUT_UNIT_START);
}

void RELEASE_NAMED_VIEWS() {
#define TV_CELL_VIEW(name, parent, slot) name.release();
#define TV_GROUP_VIEW(name, parent, first, last) name.release();
#define TV_RATE_VIEW(name, parent, kind) name.release();
#define TV_UNIT_VIEW(name, parent, column) name.release();
#include "common/named_views.def"
#undef TV_CELL_VIEW
#undef TV_GROUP_VIEW
#undef TV_RATE_VIEW
#undef TV_UNIT_VIEW
}

int named_view_count() {
  int n = 0;
#define TV_CELL_VIEW(name, parent, slot) ++n;
#define TV_GROUP_VIEW(name, parent, first, last) ++n;
#define TV_RATE_VIEW(name, parent, kind) ++n;
#define TV_UNIT_VIEW(name, parent, column) ++n;
#include "common/named_views.def"
#undef TV_CELL_VIEW
#undef TV_GROUP_VIEW
#undef TV_RATE_VIEW
#undef TV_UNIT_VIEW
  return n;
}

}  // namespace tv
