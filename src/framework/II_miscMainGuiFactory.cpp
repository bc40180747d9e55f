/*
 * Keeps one process-wide factory pointer; the atomic exchange installs and returns the previous
 * one in a single step.
 */
#include "framework/II_miscMainGuiFactory.h"

#include <atomic>

namespace {
std::atomic<II_miscMainGuiFactory*> g_mainGuiFactory{nullptr};
}

II_miscMainGuiFactory* qelInstallMainGuiFactory(II_miscMainGuiFactory* factory) {
  return g_mainGuiFactory.exchange(factory);
}

II_miscMainGuiFactory* qelGetMainGuiFactory() { return g_mainGuiFactory.load(); }
