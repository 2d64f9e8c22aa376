// The heap allocations of a benchmark program: the program's global operator
// new and delete are replaced (allocation_counter.cpp), and every allocation
// made while `counting` is set adds one to `allocations`.
#pragma once

#include <atomic>

namespace tv::bench {

extern std::atomic<bool> counting;
extern std::atomic<long> allocations;

}  // namespace tv::bench
