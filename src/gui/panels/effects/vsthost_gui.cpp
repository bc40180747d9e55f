/*
 * Connects the plug-in host panel to its module, using parameter codes as commands and queries as
 * well as values. Control events are sorted by row into toggling the editor, loading a plug-in or
 * choosing a program. After a load the refresh reads the editor key's state, the product name and
 * the program list back from the module.
 */
#include "gui/panels/effects/vsthost_gui.h"

#include "engine/II_miscNativeAccess.h"
#include "engine/qelParamCodes.h"
#include "framework/II_miscCoreAccess.h"
#include "framework/qelScopeLogger.h"
#include "gui/controls/dropdown/qelDropDown.h"
#include "gui/controls/statics/qelStaticText.h"
#include "gui/panels/effects/qelEffectTexts.h"
#include "gui/panels/qelPanelGuard.h"
#include "gui/panels/qelPanelLayouts.h"

#include <wx/thread.h>

namespace {
namespace pc = qelParamCode;
using B = qelPanelBinding;
constexpr B kRows[] = {
    B::custom("IDS_OPEN_GUI"),
    B::custom("IDS_LOAD"),
    B::dropDown("IDS_DROPDOWN_PRESETS", pc::kPluginProgram),
    B::knob("IDS_INPUT", pc::kInputLevel),
    B::knob("IDS_OUTPUT", pc::kOutputLevel),
    B::label("IDS_PRODUCTNAME"),
};
constexpr qelPanelLayout kLayout{"vsthost", "IDS_VSTHOST_GUI", "vsthost_background.jpg", kRows, false};
[[maybe_unused]] const bool kListed = qelListPanelLayouts(kLayout);
}  // namespace

vsthost_gui::vsthost_gui(wxWindow* parent, II_miscCoreAccess* module, II_miscNativeAccess* engine,
                         const wxPoint& position)
    : qelEffectPanel(parent, module, engine, position, kLayout, {"IDS_INPUT", "IDS_OUTPUT"}) {}

void vsthost_gui::onCustomEvent(int row, wxEvent&) {
  if (row == rowOf("IDS_OPEN_GUI")) {
    openEditor();
  } else if (row == rowOf("IDS_LOAD")) {
    loadPlugin();
  } else if (row == rowOf("IDS_DROPDOWN_PRESETS")) {
    choosePreset();
  }
}

void vsthost_gui::openEditor() {
  QEL_SCOPE("vsthost_gui::OnButtonGUI");
  // A command: the module opens the editor when it is closed and closes it when open.
  setParameterBool(pc::kPluginEditor, false, false);
}

void vsthost_gui::loadPlugin() {
  // Held in a local because the panel may be destroyed while the plug-in manager is open, and
  // m_pEngine could then no longer be read.
  II_miscNativeAccess* engine = m_pEngine;
  if (engine == nullptr) return;
  // From here on every path must reach dontSkipProcessing, so an early return must not be added
  // below.
  engine->doSkipProcessing(false, false);
  qelPanelGuard guard(*this);
  // The module shows the plug-in manager modally and loads the chosen plug-in.
  setParameterBool(pc::kPluginManage, true, false);
  // Another plug-in brings its own name and programs, so a surviving panel is refreshed; a
  // destroyed one must not be touched.
  if (guard.alive()) OnReflectPresetOnGUI();
  // The engine outlives its panels: the mute is lifted whatever happened meanwhile.
  engine->dontSkipProcessing();
}

void vsthost_gui::choosePreset() {
  const auto* list = dynamic_cast<qelDropDown*>(member("IDS_DROPDOWN_PRESETS"));
  // The selected value is the program index that the refresh stored with the item; without a list,
  // program 0 is sent.
  setParameterInt(pc::kPluginProgram, list != nullptr ? list->getSelectedValue() : 0, false);
}

void vsthost_gui::enableEditorKey() {
  // Starts as false, so a getter that writes nothing leaves the editor key disabled.
  bool loaded = false;
  getParameterBool(pc::kPluginLoaded, &loaded);
  if (qelControl* open = member("IDS_OPEN_GUI"))
    open->Enable(m_pModule != nullptr && m_pModule->isActive() && loaded);
}

void vsthost_gui::OnModuleEnableChanged() {
  // Off the GUI thread the base only leaves a flag; the timer calls this again later.
  if (!wxIsMainThread()) {
    qelEffectPanel::OnModuleEnableChanged();
    return;
  }
  doEnableDisableAllControls();
  // Comes after the general pass so that the key's narrower condition, which also asks for a
  // loaded plug-in, has the last word.
  enableEditorKey();
}

void vsthost_gui::OnReflectPresetOnGUI() {
  enableEditorKey();
  wxString name;
  getParameterString(pc::kPluginName, &name);
  if (auto* product = dynamic_cast<qelStaticText*>(member("IDS_PRODUCTNAME"))) product->setLabel(qelVstProductName(name));
  auto* list = dynamic_cast<qelDropDown*>(member("IDS_DROPDOWN_PRESETS"));
  if (list != nullptr) list->clear();
  // Each name takes two steps in fixed order: write the index to the query parameter, then read
  // the name. The first empty name ends the list, so names at 0, 1 and 2 and none at 3 give three
  // items.
  for (int32_t i = 0; i < kMaxPrograms; ++i) {
    setParameterInt(pc::kPluginProgramQuery, i, false);
    wxString program;
    getParameterString(pc::kPluginProgramName, &program);
    if (program.empty()) break;
    if (list != nullptr) list->addItem(program, i, false);
  }
  // Runs last so that the program items already exist when the bound rows are refreshed.
  qelEffectPanel::OnReflectPresetOnGUI();
}
