#include "framework/qelChainChanges.h"

#include <atomic>

namespace {
std::atomic<uint64_t> g_changes{0};
std::atomic<int32_t> g_underWay{0};
static_assert(std::atomic<uint64_t>::is_always_lock_free);
}  // namespace

void qelChainChanges::mark() { g_changes.fetch_add(1, std::memory_order_relaxed); }

uint64_t qelChainChanges::count() { return g_changes.load(std::memory_order_relaxed); }

void qelChainChanges::beginChange() { g_underWay.fetch_add(1, std::memory_order_acq_rel); }

void qelChainChanges::endChange() { g_underWay.fetch_sub(1, std::memory_order_acq_rel); }

bool qelChainChanges::underWay() { return g_underWay.load(std::memory_order_acquire) > 0; }
