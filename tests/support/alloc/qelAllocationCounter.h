#pragma once

// Counts every operator new of the test binary while a scope is open, to show that the
// processing paths allocate nothing.

#include <atomic>
#include <cstdint>

extern std::atomic<int64_t> g_qelAllocations;
extern std::atomic<bool> g_qelCountAllocations;
extern std::atomic<int64_t> g_qelFailAfter;  // while counting: allocations beyond this many throw; -1 never

class qelAllocationScope {
 public:
  // failAfter >= 0 makes allocation number failAfter + 1 and later throw std::bad_alloc.
  explicit qelAllocationScope(int64_t failAfter = -1) {
    g_qelAllocations = 0;
    g_qelFailAfter = failAfter;
    g_qelCountAllocations = true;
  }
  ~qelAllocationScope() {
    g_qelCountAllocations = false;
    g_qelFailAfter = -1;
  }
  int64_t count() const { return g_qelAllocations.load(); }
};
