/*
 * Holds one process-wide flag, atomic so that threads may read it during a change.
 */
#include "engine/qelAutomationPermission.h"

#include <atomic>

namespace {
std::atomic<bool> g_automationEnabled{true};
}

void qelSetAutomationEnabled(bool on) { g_automationEnabled = on; }

bool getAutomationEnabled() { return g_automationEnabled; }
