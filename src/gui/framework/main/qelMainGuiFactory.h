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
  // The module's Tweak dialog over its panel, shown modally.
  void runModuleTweak(II_miscCoreAccess& module) override;
};

// Installs the main-GUI, module-panel and Tweak-editor factories, the panels' editor
// dialogs and the engine's file chooser (process-wide, GUI thread); null arguments of the
// engine's hooks then reach this layer.
void qelInstallGuiFactories();
// Removes them again.
void qelRemoveGuiFactories();
