/*
 * Keeps one process-wide flag; relaxed order is enough because no other data is handed over
 * through it.
 */
#include "framework/qelShiftKey.h"

#include <atomic>

namespace {
std::atomic<bool> g_shiftDown{false};
}

void qelSetShiftKeyDown(bool down) { g_shiftDown.store(down, std::memory_order_relaxed); }

bool qelIsShiftKeyDown() { return g_shiftDown.load(std::memory_order_relaxed); }
