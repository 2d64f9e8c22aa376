#include "common/model_arrays.h"

namespace tv {

void allocate_model_arrays() {
#define TV_ARRAY(name, type, ...) name.allocate(__VA_ARGS__);
#define TV_ARRAY_LATER(name, type, rank)
#include "common/model_array_tables.inc"
#undef TV_ARRAY
#undef TV_ARRAY_LATER
}

void release_model_arrays() {
#define TV_ARRAY(name, type, ...) name.release();
#define TV_ARRAY_LATER(name, type, rank) name.release();
#include "common/model_array_tables.inc"
#undef TV_ARRAY
#undef TV_ARRAY_LATER
}

int model_array_count() {
  int n = 0;
#define TV_ARRAY(name, type, ...) ++n;
#define TV_ARRAY_LATER(name, type, rank) ++n;
#include "common/model_array_tables.inc"
#undef TV_ARRAY
#undef TV_ARRAY_LATER
  return n;
}

}  // namespace tv
