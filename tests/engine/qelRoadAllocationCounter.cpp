// The counting allocator of the convolver tests, linked into this binary as well.
#include "convolver/qelAllocationCounter.cpp"
