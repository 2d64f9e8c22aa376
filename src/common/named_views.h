// The 231 named views onto the eight multi-slot model arrays
// (CONSTITUENT_CONCENTRATION, KINETIC_SOURCE_SINK, DERIVED_CONSTITUENT_VALUES,
// KINETIC_FLUX, ALGAL_RATE, EPIPHYTON_RATE, HYDRODYNAMIC_FIELD and
// WATERBODY_OUTPUT_UNIT), declared from the list in named_views.def. Cell
// views are (layer, segment), group and rate views (layer, segment, group),
// unit views (waterbody); every lower bound is 1.
#pragma once

#include "common/model_arrays.h"

namespace tv {

// Declared here and defined once, beside the model arrays in model_arrays.cpp.
#define TV_CELL_VIEW(name, parent, slot) extern Array<Real, 2> name;
#define TV_GROUP_VIEW(name, parent, first, last) extern Array<Real, 3> name;
#define TV_RATE_VIEW(name, parent, kind) extern Array<Real, 3> name;
#define TV_UNIT_VIEW(name, parent, column) extern Array<Integer, 1> name;
#include "common/named_views.def"
#undef TV_CELL_VIEW
#undef TV_GROUP_VIEW
#undef TV_RATE_VIEW
#undef TV_UNIT_VIEW

// Associate every view with its parent slot (the parents and the layout must
// exist), clear the tributary-entry arrays and the output date lists, and
// number the waterbodies' input files and graph.npt from unit 40.
void ASSOCIATE_NAMED_VIEWS();

// Drop every association, so that no view outlives its parent.
void RELEASE_NAMED_VIEWS();

// Number of named views (for tests).
int named_view_count();

}  // namespace tv
