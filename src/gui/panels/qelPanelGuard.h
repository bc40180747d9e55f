#pragma once

// Taken before a panel runs a modal dialog or a module call that shows one: the nested
// event loop may run program changes and chain rebuilds that destroy the panel and its
// module. Afterwards alive() says whether the panel, with the same module, is still
// there; when it is not, the handler returns without touching either.

#include "gui/framework/panel/qelModulePanel.h"

#include <wx/weakref.h>

class qelPanelGuard {
 public:
  explicit qelPanelGuard(qelModulePanel& panel) : m_panel(&panel), m_pModule(panel.getModule()) {}
  bool alive() const {
    const qelModulePanel* panel = m_panel.get();
    return panel != nullptr && !panel->IsBeingDeleted() && panel->getModule() == m_pModule;
  }

 private:
  wxWeakRef<qelModulePanel> m_panel;
  II_miscCoreAccess* m_pModule;
};
