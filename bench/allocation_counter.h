// The heap allocations of a benchmark program, counted by the one counter of
// the tests (tests/support/allocation_counter.*: the replaced operator new
// and delete and the interposed C library allocation calls, so that what the
// OpenMP runtime and the C library allocate is seen too). A benchmark counts
// its timed steps with a switch: while `counting` is set, every operator new
// adds one to `allocations` and every C allocation (those of operator new
// included) one to `mallocs`; the counts are added when it is cleared.
#pragma once

#include <atomic>
#include <cstdint>

namespace tv::bench {

class CountingSwitch {
 public:
  // Setting starts a count; clearing adds what was made since to the counts.
  CountingSwitch& operator=(bool on);
  bool load() const { return on_; }

 private:
  bool on_ = false;
  int64_t news_ = 0, mallocs_ = 0;
};

extern CountingSwitch counting;
extern std::atomic<long> allocations;
extern std::atomic<long> mallocs;

}  // namespace tv::bench
