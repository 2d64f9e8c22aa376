// The benchmarks' counting switch over the one allocation counter of the
// tests, which this file compiles into the benchmark program.
#include "allocation_counter.h"

#include "support/allocation_counter.cpp"

namespace tv::bench {

CountingSwitch counting;
std::atomic<long> allocations{0};
std::atomic<long> mallocs{0};

CountingSwitch& CountingSwitch::operator=(bool on) {
  const int64_t news = testing::heap_allocations(), c_calls = testing::malloc_allocations();
  if (on && !on_) {
    news_ = news;
    mallocs_ = c_calls;
  } else if (!on && on_) {
    allocations += static_cast<long>(news - news_);
    mallocs += static_cast<long>(c_calls - mallocs_);
  }
  on_ = on;
  return *this;
}

}  // namespace tv::bench
