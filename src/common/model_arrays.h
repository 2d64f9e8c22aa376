// Every array that the model shares, declared from one table per area. Each
// table row is
//     TV_ARRAY(NAME, element type, extent, extent, ...)
// with the extents as expressions of the dimensions (a count n gives bounds
// 1..max(0, n); a parenthesised Range{lo, hi} gives explicit bounds). The rows
// of a table stand in the order of the model's own tables, so that one row can
// be held against one row of the description of the model.
//
//   TV_ARRAY       allocated by allocate_model_arrays() in table order
//   TV_ARRAY_LATER declared here, allocated later by the operation that sizes it
//   TV_ARRAY_UNIT  allocated in table order, released by the computational unit
//                  that owns it (its release operation), not by the table release
//
// Element types: Real (8-byte), Integer (4-byte), Logical, Text<n>.
#pragma once

#include <cstdint>

#include "common/array.h"
#include "common/dimensions.h"
#include "common/fixed_text.h"
#include "common/state_layout.h"

namespace tv {

using Real = double;
using Integer = int32_t;
using Logical = bool;

#define TV_RANK_(_1, _2, _3, _4, _5, _6, _7, N, ...) N
#define TV_RANK(...) TV_RANK_(__VA_ARGS__, 7, 6, 5, 4, 3, 2, 1, 0)

// Declared here and defined once, in model_arrays.cpp: an inline definition
// would compile the construction and destruction of every array again in every
// source that includes this header.
#define TV_ARRAY(name, type, ...) extern Array<type, TV_RANK(__VA_ARGS__)> name;
#define TV_ARRAY_LATER(name, type, rank) extern Array<type, rank> name;
#define TV_ARRAY_UNIT(name, type, ...) extern Array<type, TV_RANK(__VA_ARGS__)> name;
#include "common/model_array_tables.inc"
#undef TV_ARRAY
#undef TV_ARRAY_LATER
#undef TV_ARRAY_UNIT

// Allocate every TV_ARRAY row, in table order, each filled with its zero value.
void allocate_model_arrays();
// Release every array of the tables that is still allocated, except the
// TV_ARRAY_UNIT rows (their units release them).
void release_model_arrays();
// Number of table rows (for tests and the memory account).
int model_array_count();

}  // namespace tv
