#pragma once

// The module chooser as the panels call it: the chooser dialog implements it and the
// program installs it at start-up; tests install a scripted one. Without one nothing
// can be chosen.

#include "framework/MODULE_CORE_INFO.h"
#include "framework/qelModuleCategory.h"

#include <cstdint>
#include <vector>

class wxWindow;

class II_miscModuleChooser {
 public:
  virtual ~II_miscModuleChooser() = default;

  // Shows the chooser modally over parent, opened on the category; returns the registry
  // index of the chosen type, -1 when none was chosen. Records whose available flag is
  // clear are offered as unavailable.
  virtual int32_t chooseModule(wxWindow* parent, const std::vector<qelModuleCategory>& categories,
                               const std::vector<MODULE_CORE_INFO>& cores, int32_t category) = 0;
};

// Installs the process-wide chooser (null removes it); returns the previous one.
II_miscModuleChooser* qelInstallModuleChooser(II_miscModuleChooser* chooser);
// The installed chooser, or null.
II_miscModuleChooser* qelModuleChooser();
