#pragma once

// Creates the panel of a module. The host installs one at start-up; tests install
// a recorder. Modules ask it for their panel, so DSP code never includes panel headers.

#include <cstdint>

class wxWindow;
class II_miscCoreAccess;
class II_miscEngineServices;
class II_miscModulePanel;

class II_miscPanelFactory {
 public:
  virtual ~II_miscPanelFactory() = default;

  // A new panel for the module of that type name, or null when there is none.
  // The module keeps the pointer; the parent window owns the panel.
  virtual II_miscModulePanel* createPanel(const char* typeName, wxWindow* parent, II_miscCoreAccess& module,
                                          II_miscEngineServices& engine, int32_t x, int32_t y) = 0;
};

// Installs the process-wide factory (null removes it); returns the previous one.
II_miscPanelFactory* qelInstallPanelFactory(II_miscPanelFactory* factory);

// The installed factory, or null.
II_miscPanelFactory* qelPanelFactory();
