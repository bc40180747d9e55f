/*
 * Keeps one process-wide list of pointers to layouts, without copying them, and searches it
 * linearly by panel id.
 */
#include "gui/panels/qelPanelLayouts.h"

namespace {

// Filled by the panels' static initialisers, before main.
std::vector<const qelPanelLayout*>& listed() {
  // Built on first use, so static initialisers in different source files can add to it in
  // whichever order they run.
  static std::vector<const qelPanelLayout*> layouts;
  return layouts;
}

}  // namespace

bool qelListPanelLayouts(std::span<const qelPanelLayout> layouts) {
  for (const qelPanelLayout& layout : layouts) listed().push_back(&layout);
  return true;
}

std::vector<const qelPanelLayout*> qelListedPanelLayouts() { return listed(); }

const qelPanelLayout* qelListedPanelLayout(std::string_view xrcPanel) {
  for (const qelPanelLayout* layout : listed())
    if (xrcPanel == layout->xrcPanel) return layout;
  return nullptr;
}
