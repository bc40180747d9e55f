#pragma once

// The module chooser the program installs: runs chooseModuleDialog modally over the panel
// that asked and hands back the chosen registry index.

#include "gui/framework/panel/II_miscModuleChooser.h"

class qelDialogModuleChooser : public II_miscModuleChooser {
 public:
  static constexpr int kDialogId = 10004;

  int32_t chooseModule(wxWindow* parent, const std::vector<qelModuleCategory>& categories,
                       const std::vector<MODULE_CORE_INFO>& cores, int32_t category) override;
};
