/*
 * Counts live objects program-wide, so nested scopes keep active() true until the last ends.
 */
#include "framework/qelUserStore.h"

#include <atomic>

namespace {
std::atomic<int> g_stores{0};
}  // namespace

qelUserStore::qelUserStore() { ++g_stores; }

qelUserStore::~qelUserStore() { --g_stores; }

bool qelUserStore::active() { return g_stores.load() > 0; }
