#include "framework/qelChainChanges.h"

#include <atomic>

namespace {
std::atomic<uint64_t> g_changes{0};
static_assert(std::atomic<uint64_t>::is_always_lock_free);
}  // namespace

void qelChainChanges::mark() { g_changes.fetch_add(1, std::memory_order_relaxed); }

uint64_t qelChainChanges::count() { return g_changes.load(std::memory_order_relaxed); }
