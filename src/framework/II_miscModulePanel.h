#pragma once

// A module's panel as the module and the engine see it. The GUI's module panel
// base implements it; the DSP side never includes panel headers.

#include <cstdint>

class II_miscModulePanel {
 public:
  virtual ~II_miscModulePanel() = default;

  // now = false posts a request to show the module's state again and returns at
  // once (safe from any thread); now = true reflects it immediately (GUI thread).
  virtual void reflectPresetOnGUI(bool now) = 0;

  // Enables or disables the panel's controls after the module's enable switch.
  virtual void OnModuleEnableChanged() = 0;

  // Destroys the panel window. Its destruction calls the module's detachGUI.
  virtual void destroyPanel() = 0;

  // Writes developer documentation for the module type when the installation
  // has a documentation folder; otherwise does nothing. category: the type's
  // registry record's category. True when it wrote.
  virtual bool writeDocumentation(int32_t category) = 0;
};
