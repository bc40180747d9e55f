// The counting allocator replaces operator new for the whole binary, so only the test
// binaries that measure allocation link it.
#include "support/alloc/qelAllocationCounter.cpp"
