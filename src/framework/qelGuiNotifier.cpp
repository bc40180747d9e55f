/*
 * Holds the notifier in an atomic pointer, without owning it, so threads can fetch it without a
 * lock.
 */
#include "framework/qelGuiNotifier.h"

#include <atomic>

namespace {
std::atomic<qelGuiNotifier*> g_notifier{nullptr};
}

void qelInstallGuiNotifier(qelGuiNotifier* notifier) { g_notifier.store(notifier); }

qelGuiNotifier* qelGetGuiNotifier() { return g_notifier.load(); }
