#pragma once

// The product's main GUI as the engine asks for it, and the one call that installs the
// GUI layers' factories (main GUI and module panels) for the process.

#include "framework/II_miscMainGuiFactory.h"

class qelMainGuiFactory : public II_miscMainGuiFactory {
 public:
  qelGenericGUI* createMainGUI(II_miscNativeAccess& engine, wxWindow* parent) override;
  bool setUpMainGUI(qelGenericGUI* gui) override;
  void destroyMainGUI(qelGenericGUI* gui) override;
  void refreshMainGUI(qelGenericGUI* gui) override;
  // The Tweak dialog is not part of this program yet: the request is logged.
  void runModuleTweak(II_miscCoreAccess& module) override;
};

// Installs the main-GUI and module-panel factories (process-wide, GUI thread); null
// arguments of the engine's hooks then reach this layer.
void qelInstallGuiFactories();
// Removes both again.
void qelRemoveGuiFactories();
