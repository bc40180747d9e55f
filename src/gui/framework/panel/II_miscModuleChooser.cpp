/*
 * Keeps one process-wide chooser pointer without owning it: installing another deletes nothing and
 * hands back the previous one.
 */
#include "gui/framework/panel/II_miscModuleChooser.h"

namespace {
II_miscModuleChooser* g_chooser = nullptr;  // GUI thread only
}

II_miscModuleChooser* qelInstallModuleChooser(II_miscModuleChooser* chooser) {
  II_miscModuleChooser* previous = g_chooser;
  g_chooser = chooser;
  return previous;
}

II_miscModuleChooser* qelModuleChooser() { return g_chooser; }
