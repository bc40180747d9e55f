#pragma once

// The panel of a module type that has no panel of its own yet: the skin's layout for the
// type when it has one, the type's background image (or, when the skin has none, a plain
// dark face with the module's name) and the face buttons.

#include "gui/framework/panel/qelModulePanel.h"

class qelGenericModulePanel : public qelModulePanel {
 public:
  static constexpr int32_t kPlainHeight = 128;

  qelGenericModulePanel(wxWindow* parent, II_miscCoreAccess* module, II_miscNativeAccess* engine,
                        const wxPoint& position);

  wxString getBackgroundImageName() override;
  bool OnCreatePanelAndControls() override;
  // The XRC name of a type's own layout: "IDS_" + the type in capitals + "_GUI".
  static wxString layoutName(const wxString& typeName);
  // The name the panel shows: the skin's "Module name" of the type (its "<type>.ini"),
  // else the type name.
  wxString moduleName() const;

 protected:
  std::unique_ptr<qelBitmap> loadBackground(const wxString& path) override;
};
