#pragma once

// Counts every operator new of the test binary while a scope is open, to show that the
// processing paths allocate nothing.

#include <atomic>
#include <cstdint>

extern std::atomic<int64_t> g_qelAllocations;
extern std::atomic<bool> g_qelCountAllocations;

class qelAllocationScope {
 public:
  qelAllocationScope() {
    g_qelAllocations = 0;
    g_qelCountAllocations = true;
  }
  ~qelAllocationScope() { g_qelCountAllocations = false; }
  int64_t count() const { return g_qelAllocations.load(); }
};
