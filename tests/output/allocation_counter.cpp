// The output tests count heap allocations with the tests' one counter.
#include "support/allocation_counter.cpp"
