// Test helper: the number of heap allocations made in this test program so
// far, through operator new (the global operator new is replaced to count
// them) and through the C library's allocation calls, which the OpenMP
// runtime and the C library use too (operator new's own included).
#pragma once

#include <cstdint>

namespace tv::testing {

int64_t heap_allocations();
int64_t malloc_allocations();

}  // namespace tv::testing
