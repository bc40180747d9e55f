// The counting operator new for the module tests.
#include "support/alloc/qelAllocationCounter.cpp"
