#include "common/model_arrays.h"

namespace tv {

void allocate_model_arrays() {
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
#define TV_ARRAY_LATER(name, type, rank) name.release();
#define TV_ARRAY_UNIT(name, type, ...)
#include "common/model_array_tables.inc"
#undef TV_ARRAY
#undef TV_ARRAY_LATER
#undef TV_ARRAY_UNIT
}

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
