/*
 * Expands the same row tables once per job, with the row macros redefined before each include:
 * first into definitions, then into allocate calls, release calls and a count. A new table row
 * therefore reaches all four without an edit here.
 */
#include "common/model_arrays.h"

#include "common/named_views.h"

namespace tv {

// The one definition of every model array, in table order, then of every
// named view; each only names itself until it is allocated or associated.
#define TV_ARRAY(name, type, ...) Array<type, TV_RANK(__VA_ARGS__)> name{#name};
// There are no extents to count yet, so the row states its rank itself.
#define TV_ARRAY_LATER(name, type, rank) Array<type, rank> name{#name};
#define TV_ARRAY_UNIT(name, type, ...) Array<type, TV_RANK(__VA_ARGS__)> name{#name};
#include "common/model_array_tables.inc"
#undef TV_ARRAY
#undef TV_ARRAY_LATER
#undef TV_ARRAY_UNIT

#define TV_CELL_VIEW(name, parent, slot) Array<Real, 2> name{#name};
#define TV_GROUP_VIEW(name, parent, first, last) Array<Real, 3> name{#name};
#define TV_RATE_VIEW(name, parent, kind) Array<Real, 3> name{#name};
#define TV_UNIT_VIEW(name, parent, column) Array<Integer, 1> name{#name};
#include "common/named_views.def"
#undef TV_CELL_VIEW
#undef TV_GROUP_VIEW
#undef TV_RATE_VIEW
#undef TV_UNIT_VIEW

void allocate_model_arrays() {
// Extents are evaluated when this runs, so the dimensions they name must be set before the call.
#define TV_ARRAY(name, type, ...) name.allocate(__VA_ARGS__);
#define TV_ARRAY_LATER(name, type, rank)
#define TV_ARRAY_UNIT(name, type, ...) name.allocate(__VA_ARGS__);
#include "common/model_array_tables.inc"
#undef TV_ARRAY
#undef TV_ARRAY_LATER
#undef TV_ARRAY_UNIT
}

void release_model_arrays() {
#define TV_ARRAY(name, type, ...) name.release();
// No check precedes the call, so release() itself has to cope with a row that was never allocated.
#define TV_ARRAY_LATER(name, type, rank) name.release();
#define TV_ARRAY_UNIT(name, type, ...)
#include "common/model_array_tables.inc"
#undef TV_ARRAY
#undef TV_ARRAY_LATER
#undef TV_ARRAY_UNIT
}

// Counts rows, not allocated arrays: later-sized and unit-owned rows add one each, and named views
// add nothing.
int model_array_count() {
  int n = 0;
#define TV_ARRAY(name, type, ...) ++n;
#define TV_ARRAY_LATER(name, type, rank) ++n;
#define TV_ARRAY_UNIT(name, type, ...) ++n;
#include "common/model_array_tables.inc"
#undef TV_ARRAY
#undef TV_ARRAY_LATER
#undef TV_ARRAY_UNIT
  return n;
}

}  // namespace tv
