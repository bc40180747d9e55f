/*
 * Keeps the panel factory pointer, null until one is installed; replacing it deletes nothing.
 */
#include "framework/II_miscPanelFactory.h"

#include <atomic>

namespace {
std::atomic<II_miscPanelFactory*> g_panelFactory{nullptr};
}

II_miscPanelFactory* qelInstallPanelFactory(II_miscPanelFactory* factory) { return g_panelFactory.exchange(factory); }

II_miscPanelFactory* qelPanelFactory() { return g_panelFactory.load(); }
