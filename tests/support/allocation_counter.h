// Test helper: the number of heap allocations made through operator new in
// this test program so far (the global operator new is replaced to count them).
#pragma once

#include <cstdint>

namespace tv::testing {

int64_t heap_allocations();

}  // namespace tv::testing
