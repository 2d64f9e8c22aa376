// The heat tests count heap allocations with the structures tests' counter.
#include "structures/allocation_counter.cpp"
