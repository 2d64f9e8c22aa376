// The memory the model arrays of a run will take, known from the dimension
// cards before anything is allocated: dimensions that the machine cannot hold
// are an input error on the dimension that asks for most, not an allocation
// that fails or a process that the system kills half-way through the read.
#include <unistd.h>

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdint>
#include <string>

#include "common/dimensions.h"
#include "common/model_arrays.h"
#include "input/read_input.h"
#include "input/reader_state.h"

namespace tv {

namespace {

[[maybe_unused]] double extent_count(Range r) { return r.upper >= r.lower ? static_cast<double>(r.upper - r.lower + 1) : 0.0; }
template <class E>
double extent_count(E n) {
  return n > 0 ? static_cast<double>(n) : 0.0;
}
template <class... E>
double elements(E... e) {
  double p = 1.0;
  ((p *= extent_count(e)), ...);
  return p;
}

double physical_memory_bytes() {
  const long pages = sysconf(_SC_PHYS_PAGES), page = sysconf(_SC_PAGE_SIZE);
  if (pages <= 0 || page <= 0) return 0.0;
  return static_cast<double>(pages) * static_cast<double>(page);
}

// Whole megabytes, rounded; dimensions can ask for more than any integer type
// holds, so the rounded value is written as the real it is.
std::string megabytes(double bytes) {
  const double mb = std::floor(bytes / 1048576.0 + 0.5);
  char text[400];
  const auto end = std::to_chars(text, text + sizeof text, mb, std::chars_format::fixed, 0).ptr;
  return std::string(text, end);
}

}  // namespace

double MODEL_ARRAY_BYTES() {
  double bytes = 0.0;
#define TV_ARRAY(name, type, ...) bytes += elements(__VA_ARGS__) * static_cast<double>(sizeof(type));
#define TV_ARRAY_LATER(name, type, rank)
#define TV_ARRAY_UNIT(name, type, ...) bytes += elements(__VA_ARGS__) * static_cast<double>(sizeof(type));
#include "common/model_array_tables.inc"
#undef TV_ARRAY
#undef TV_ARRAY_LATER
#undef TV_ARRAY_UNIT
  // The three CBOD lists of the state-variable layout.
  bytes += 3.0 * elements(NCBODGROUPS) * static_cast<double>(sizeof(int32_t));
  return bytes;
}

void CHECK_MODEL_MEMORY() {
  // The units' work arrays come on top of the tables: allow them as much again.
  const double need = 2.0 * MODEL_ARRAY_BYTES();
  const double limit = MODEL_MEMORY_LIMIT_BYTES > 0.0 ? MODEL_MEMORY_LIMIT_BYTES : physical_memory_bytes();
  if (limit <= 0.0 || need <= limit) return;
  // Name the largest of the dimensions: the arrays grow with it.
  struct Dimension {
    int32_t value;
    int card, field;
    const char* name;
  };
  const Dimension dims[] = {
      {NWATERBODIES, 1, 1, "NWATERBODIES"}, {NBRANCHES, 1, 2, "NBRANCHES"},
      {NSEGMENTS, 1, 3, "NSEGMENTS"},       {NLAYERS, 1, 4, "NLAYERS"},
      {NTRIBUTARIES, 2, 1, "NTRIBUTARIES"}, {NSTRUCTMAX, 2, 2, "NSTRUCTMAX"},
      {NBARRIER_RANGES, 2, 3, "NBARRIER_RANGES"}, {NWITHDRAWALS, 2, 4, "NWITHDRAWALS"},
      {NGATES, 2, 5, "NGATES"},             {NSPILLWAYS, 2, 6, "NSPILLWAYS"},
      {NPIPES, 2, 7, "NPIPES"},             {NPUMPS, 2, 8, "NPUMPS"},
      {NGENERIC, 3, 1, "NGENERIC"},         {NSUSPENDED_SOLIDS, 3, 2, "NSUSPENDED_SOLIDS"},
      {NALGALGROUPS, 3, 3, "NALGALGROUPS"}, {NEPIPHYTONGROUPS, 3, 4, "NEPIPHYTONGROUPS"},
      {NCBODGROUPS, 3, 5, "NCBODGROUPS"},   {NMACROPHYTEGROUPS, 3, 6, "NMACROPHYTEGROUPS"},
      {NZOOPLANKTONGROUPS, 3, 7, "NZOOPLANKTONGROUPS"}, {NDATESMAX, 4, 1, "NDATESMAX"},
  };
  const Dimension* largest = &dims[0];
  for (const Dimension& d : dims)
    if (d.value > largest->value) largest = &d;
  refuse_card_value(card_field(largest->card, largest->field), largest->name,
                    "the model arrays of these dimensions need " + megabytes(need) + " MB, more than the " +
                        megabytes(limit) + " MB of memory there is");
}

}  // namespace tv
