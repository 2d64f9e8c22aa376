// The heap allocations of a benchmark program: the program's global operator
// new and delete are replaced, and so are the C library's malloc, calloc,
// realloc and the aligned forms (allocation_counter.cpp), so that what the
// OpenMP runtime and the C library allocate is seen too. While `counting` is
// set, every operator new adds one to `allocations` and every C allocation
// (those of operator new included) one to `mallocs`.
#pragma once

#include <atomic>

namespace tv::bench {

extern std::atomic<bool> counting;
extern std::atomic<long> allocations;
extern std::atomic<long> mallocs;

}  // namespace tv::bench
