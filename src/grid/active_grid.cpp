// Surface layers and branch upstream segments added or removed as the water
// level moves. Z (m, positive downwards) is the depth of the water surface
// below the top of the surface layer KT; ZMIN, the largest Z of the active
// segments, is where the water stands lowest. A layer is added while ZMIN lies
// more than 0.85 (0.8 for a repeat) of the next layer's height above that top,
// and removed while it lies more than 0.6 of the surface layer's height below
// it, never below the deepest bottom layer found before the first removal.
#include "grid/active_grid.h"

#include <algorithm>
#include <cstdint>
#include <string>

#include "common/errors.h"
#include "common/initial_state.h"
#include "common/model_arrays.h"
#include "common/named_views.h"
#include "common/run_scalars.h"
#include "common/run_state.h"
#include "common/text_io.h"
#include "common/units.h"
#include "grid/boundary_faces.h"
#include "grid/sloped_bottoms.h"
#include "grid/surface_layers.h"
#include "grid/upstream_segments.h"
#include "kinetics/kinetics.h"
#include "transport/transport.h"

namespace tv {

GridChangeCalls default_grid_change_calls() { return GridChangeCalls{KINETICS, KINETIC_RATES, TRANSPORT}; }

GridChangeCalls& grid_change_calls() {
  static GridChangeCalls calls = default_grid_change_calls();
  return calls;
}

namespace {

const std::string STARS(13, '*');

// The waterbody's snapshot file when its records are written (the record
// text is only built then: a change without records allocates nothing).
UnitFile* snapshot_file() { return SNAPSHOT_OUTPUT_ON(JW) ? units::get(SNAPSHOT_UNIT(JW)) : nullptr; }

// A record line after an empty line.
void write_record(UnitFile* f, const std::string& line) {
  f->write_line("");
  f->write_line(line);
}

void add_layer_record() {
  UnitFile* f = snapshot_file();
  if (!f) return;
  write_record(f, " " + STARS + " " + "   Add layer " + edit_I(KT - 1, 0) + " at Julian day = " + edit_F(JDAY, 0, 3) +
                      "   NIT = " + edit_I(NIT, 0) + " " + " IZMIN =" + edit_I(IZMIN(JW), 0) + STARS);
}

void subtract_layer_record() {
  UnitFile* f = snapshot_file();
  if (!f) return;
  write_record(f, " " + STARS + " " + "Subtract layer " + edit_I(KT, 0) + " at Julian day = " + edit_F(JDAY, 0, 3) +
                      " NIT = " + edit_I(NIT, 0) + " " + " IZMIN =" + edit_I(IZMIN(JW), 0) + " " + STARS);
}

// The temperature multipliers and kinetic rates of the current branch.
void branch_kinetic_rates() {
  if (!CONSTITUENTS_ON) return;
  grid_change_calls().kinetics();
  grid_change_calls().kinetic_rates();
}

// ZMIN of the waterbody over its active segments as they now stand; IZMIN
// keeps the segment of the first scan.
void rescan_zmin() {
  ZMIN(JW) = -1000.0;
  for (int32_t jb = FIRST_BRANCH(JW); jb <= LAST_BRANCH(JW); ++jb)
    for (int32_t i = CUS(jb); i <= BRANCH_DOWN_SEGMENT(jb); ++i) ZMIN(JW) = std::max(ZMIN(JW), Z(i));
}

bool add_due(double fraction) { return ZMIN(JW) < -fraction * LAYER_HEIGHT(KT - 1, JW) && KT != 2; }

bool subtract_due(int32_t deepest_bottom) { return ZMIN(JW) > 0.6 * LAYER_HEIGHT(KT, JW) && KT < deepest_bottom; }

void set_branch_range() {
  CURRENT_UPSTREAM_SEGMENT = CUS(BRANCH_INDEX);
  CURRENT_DOWNSTREAM_SEGMENT = BRANCH_DOWN_SEGMENT(BRANCH_INDEX);
}

// One layer added to every branch of the waterbody.
void add_one_layer() {
  add_layer_record();
  WATERBODY_SURFACE_LAYER(JW) = WATERBODY_SURFACE_LAYER(JW) - 1;
  KT = WATERBODY_SURFACE_LAYER(JW);
  SEGMENT_BOTTOM_CHANGED.fill(0);
  for (BRANCH_INDEX = FIRST_BRANCH(JW); BRANCH_INDEX <= LAST_BRANCH(JW); ++BRANCH_INDEX) {
    set_branch_range();
    ADD_SURFACE_LAYER();
    if (BRANCH_SLOPE(BRANCH_INDEX) != 0.0) {
      RAISE_SLOPED_BOTTOMS();
      SLOPED_BOTTOM_GEOMETRY();
      CLOSE_FACES_BELOW_FACE_BOTTOM();
      MOVED_BOTTOM_FLOW_CORRECTION();
    }
    const int32_t new_upstream = NEW_UPSTREAM_SEGMENT_AFTER_ADD();
    if (new_upstream != CURRENT_UPSTREAM_SEGMENT) ADD_UPSTREAM_SEGMENTS(new_upstream);
    branch_kinetic_rates();
    // Each segment of the active range gains one cell, added segments included.
    for (I = CURRENT_UPSTREAM_SEGMENT; I <= CURRENT_DOWNSTREAM_SEGMENT; ++I) {
      NACTIVE_CELLS = NACTIVE_CELLS + 1;
      ONE_LAYER_SEGMENT(I) = WATERBODY_SURFACE_LAYER(JW) == KBOT(I);
    }
    MAX_ACTIVE_CELLS = std::max(MAX_ACTIVE_CELLS, NACTIVE_CELLS);
  }
  CLEAR_BOUNDARY_FACES();
  grid_change_calls().transport();
  rescan_zmin();
}

// One layer removed from every branch of the waterbody; false after the fatal
// stop of a branch left without a deep enough segment.
bool remove_one_layer() {
  subtract_layer_record();
  WATERBODY_SURFACE_LAYER(JW) = WATERBODY_SURFACE_LAYER(JW) + 1;
  KT = WATERBODY_SURFACE_LAYER(JW);
  SEGMENT_BOTTOM_CHANGED.fill(0);
  for (BRANCH_INDEX = FIRST_BRANCH(JW); BRANCH_INDEX <= LAST_BRANCH(JW); ++BRANCH_INDEX) {
    set_branch_range();
    REMOVE_SURFACE_LAYER();
    if (BRANCH_SLOPE(BRANCH_INDEX) != 0.0) {
      LOWER_SLOPED_BOTTOMS();
      SLOPED_BOTTOM_GEOMETRY();
      MOVED_BOTTOM_FLOW_CORRECTION();
    }
    REMOVE_UPSTREAM_SEGMENTS();
    if (ERROR_STOP) return false;
    branch_kinetic_rates();
    for (I = CURRENT_UPSTREAM_SEGMENT; I <= CURRENT_DOWNSTREAM_SEGMENT; ++I) NACTIVE_CELLS = NACTIVE_CELLS - 1;
    MIN_ACTIVE_CELLS = std::min(MIN_ACTIVE_CELLS, NACTIVE_CELLS);
  }
  CLEAR_BOUNDARY_FACES();
  grid_change_calls().transport();
  rescan_zmin();
  return true;
}

}  // namespace

void ADJUST_ACTIVE_GRID() {
  for (JW = 1; JW <= NWATERBODIES; ++JW) {
    KT = WATERBODY_SURFACE_LAYER(JW);
    ZMIN(JW) = -1000.0;
    int32_t deepest_bottom = 2;
    int32_t izmin_branch = FIRST_BRANCH(JW);

    // Where the water stands lowest, and the deepest bottom of the active grid.
    for (BRANCH_INDEX = FIRST_BRANCH(JW); BRANCH_INDEX <= LAST_BRANCH(JW); ++BRANCH_INDEX)
      for (I = CUS(BRANCH_INDEX); I <= BRANCH_DOWN_SEGMENT(BRANCH_INDEX); ++I) {
        deepest_bottom = std::max(deepest_bottom, KBOT(I));
        if (Z(I) > ZMIN(JW)) {
          IZMIN(JW) = I;
          izmin_branch = BRANCH_INDEX;
        }
        ZMIN(JW) = std::max(ZMIN(JW), Z(I));
      }

    bool add_layer_due = add_due(0.85);
    bool subtract_layer_due = subtract_due(deepest_bottom);

    // Low water: on a sloped branch whose lowest segment has a single layer
    // in the next-to-last layer of the grid, the surface layer stays.
    if (WATERBODY_SURFACE_LAYER(JW) == NLAYERS - 1 && BRANCH_SLOPE(izmin_branch) > 0.0 && subtract_layer_due &&
        ONE_LAYER_SEGMENT(IZMIN(JW))) {
      if (ZMIN(JW) > 0.99 * LAYER_HEIGHT(KT, JW))
        write_warning("Low water in segment " + edit_I(IZMIN(JW), 0) +
                      " water surface deviation = " + edit_F(ZMIN(JW), 0, 3) + " at day " + edit_F(JDAY, 0, 3));
      WARNING_WRITTEN = true;
      subtract_layer_due = false;
    }

    LAYER_CHANGED(JW) = add_layer_due || subtract_layer_due;

    while (add_layer_due) {
      add_one_layer();
      add_layer_due = add_due(0.8);
    }
    while (subtract_layer_due) {
      if (!remove_one_layer()) return;
      subtract_layer_due = subtract_due(deepest_bottom);
    }
  }
  UPDATE_DOWNSTREAM_HEAD_LINKS();
}

}  // namespace tv
