// The heap allocations of a test or benchmark program: the global operator
// new and delete are replaced (plain malloc and free, with a count), and the
// C library's allocation calls are counted too, which the OpenMP runtime and
// the C library use (operator new's own included): interposed on the way to
// glibc's own entry points, or, in a sanitizer build, whose allocator owns
// malloc, through the sanitizer's allocation hook. One implementation,
// allocation_counter.cpp, serves every program that counts; the benchmarks'
// counting switch (bench/allocation_counter.h) reads the same counts.
#pragma once

#include <cstdint>

namespace tv::testing {

// The operator new calls and the C library allocation calls made in this
// program so far; a count over some work is the difference of two readings.
int64_t heap_allocations();
int64_t malloc_allocations();

}  // namespace tv::testing
