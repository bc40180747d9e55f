/*
 * Sets the button group's height, answers the debug toggle, and decides per panel whether a change
 * of the module's enabled state ends in a refresh.
 */
#include "gui/panels/qelMakerPanel.h"

#include "engine/qelParamCodes.h"

#include <wx/thread.h>

qelMakerPanel::qelMakerPanel(wxWindow* parent, II_miscCoreAccess* module, II_miscNativeAccess* engine,
                             const wxPoint& position, const qelPanelLayout& layout, EnableChange onEnableChange)
    : qelBoundPanel(parent, module, engine, position, layout), m_onEnableChange(onEnableChange) {}

wxPoint qelMakerPanel::getButtonGroupPosition() {
  wxPoint position = qelModulePanel::getButtonGroupPosition();
  position.y = kFaceGroupY;
  return position;
}

void qelMakerPanel::OnDebugToggle(wxCommandEvent&) { setParameterBool(qelParamCode::kPanelDebug, true, false); }

void qelMakerPanel::OnModuleEnableChanged() {
  // Off the GUI thread the base only leaves a flag; the timer calls this again later.
  if (m_onEnableChange == EnableChange::BlanketOnly || !wxIsMainThread()) {
    qelModulePanel::OnModuleEnableChanged();
    return;
  }
  // The blanket pass must come first: it treats the controls alike, and the refresh then applies
  // the rows' Active and ActiveIf rules, which the opposite order would overwrite.
  doEnableDisableAllControls();
  OnReflectPresetOnGUI();
}
