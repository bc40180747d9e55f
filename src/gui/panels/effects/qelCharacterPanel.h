#pragma once

// The reverb-with-echo and algorithmic reverb panels: knobs in the skeleton's families and
// three Character buttons, each opening the filter editor ("Character 1" to "Character 3")
// on one of the module's character filters.

#include "gui/panels/qelEffectPanel.h"

class qelCharacterPanel : public qelEffectPanel {
 public:
  qelCharacterPanel(wxWindow* parent, II_miscCoreAccess* module, II_miscNativeAccess* engine,
                    const wxPoint& position, const qelPanelLayout& layout);

  // The instances: "fx_02" and "reverb_2".
  static qelModulePanel* create(const char* typeName, wxWindow* parent, II_miscCoreAccess* module,
                                II_miscNativeAccess* engine, const wxPoint& position);

 protected:
  void onCustomEvent(int row, wxEvent& event) override;
};
