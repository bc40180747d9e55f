// The panel face: face and debug buttons and their handlers, the context menu, the
// chain commands it offers, and MIDI learn on the panel's controls.

#include "gui/framework/panel/qelModulePanel.h"

#include "engine/II_miscNativeAccess.h"
#include "engine/qelParamCodes.h"
#include "framework/II_miscCoreAccess.h"
#include "framework/MODULE_CORE_INFO.h"
#include "framework/qelLog.h"
#include "framework/qelMessage.h"
#include "gui/controls/filmstrip/qelFilmStripControl.h"
#include "gui/controls/perspectivebutton/qelPerspectiveButton.h"
#include "gui/controls/pushbutton/qelPushButton.h"
#include "gui/framework/main/qelGenericGUI.h"
#include "gui/framework/panel/II_miscModuleChooser.h"
#include "gui/framework/panel/qelFaceButtons.h"
#include "gui/framework/qelPopupMenu.h"

#include <wx/menu.h>
#include <wx/weakref.h>
#include <wx/xrc/xmlres.h>

// Narrows the buttons the panel asks for by what the engine permits; without an engine, Tweak
// counts as not permitted. The result drives both the button layout and the load and save entries
// of the context menu.
int32_t qelModulePanel::getFaceButtonsAllowed() {
  const bool tweak = m_pEngine != nullptr && m_pEngine->isFaceTweakAllowed();
  return qelFaceButtons::allowed(getFaceButtons(), tweak);
}

bool qelModulePanel::offersTweak() {
  // A module without pages of its own (the cabinet, for one) is still measured there.
  return m_pModule != nullptr && m_pEngine != nullptr && (getFaceButtons() & qelFaceButtons::kTweak) != 0;
}

void qelModulePanel::createFaceButtons(int32_t x, int32_t y) {
  if (m_pModule == nullptr) return;
  // A placeholder in the skin's layout overrides the position passed in. Its coordinates are read
  // before it is destroyed, and it must go, as the buttons take its place.
  if (wxWindow* placeholder = FindWindow(XRCID("IDS_BUTTON_GROUP_PLACEHOLDER"))) {
    x = placeholder->GetPosition().x;
    y = placeholder->GetPosition().y;
    placeholder->Destroy();
    QEL_LOG(QEL_LOG_VERBOSE, "Overriding button group position: %dx%d", x, y);
  }
  // Cleared first, so a button that the mask leaves out stays null; the handlers test for that
  // before they touch one.
  m_pEnableButton = m_pTweakButton = m_pMonoStereoButton = nullptr;
  const qelGenericGUI* gui = getMainGUI();
  const bool perspective = gui != nullptr && gui->perspectiveButtons();
  for (const qelFaceButton& b : qelFaceButtons::layout(getFaceButtonsAllowed(), x, y, perspective)) {
    qelPushButton* button = nullptr;
    if (perspective) {
      // x = 800 lies to the right of the 750 pixel wide panel, which keeps the button out of sight
      // until its skin, type and size are set and Move() puts it in place.
      auto* p = new qelPerspectiveButton(this, XRCID(b.xrcName), wxPoint(800, 0), wxDefaultSize, 0,
                                         wxDefaultValidator, "control");
      p->m_iShapeId = qelFaceButtons::kPerspectiveStrip;
      button = p;
    } else {
      button = new qelPushButton(this, XRCID(b.xrcName), wxPoint(800, 0), wxDefaultSize, 0, wxDefaultValidator,
                                 "control");
    }
    button->setSkinPath("skins");
    button->loadSkin();
    button->setType(b.type);
    button->SetSize(button->GetBestSize());
    button->Move(b.x, b.y);
    button->setTipFormat(wxString::FromUTF8(b.tip), false);
    if (b.bit == qelFaceButtons::kEnable) {
      m_pEnableButton = button;
      // Its right-click menu offers MIDI learn of the module's enable switch.
      button->m_bMidiAware = true;
    } else if (b.bit == qelFaceButtons::kTweak) {
      m_pTweakButton = button;
    } else if (b.bit == qelFaceButtons::kMonoStereo) {
      m_pMonoStereoButton = button;
    }
  }
}

void qelModulePanel::createDebugButtons() {
  // The debug controls exist only when the engine's "debugbuttons" option is on; it is taken as
  // off when not set. Their pointers otherwise stay null, which the handlers below check.
  if (m_pModule == nullptr || m_pEngine == nullptr || !m_pEngine->readOptionBool("debugbuttons", false)) return;
  m_pDebugToggle = new qelPushButton(this, XRCID("IDS_DEBUG_TOGGLE"), wxPoint(800, 0), wxDefaultSize, 0,
                                     wxDefaultValidator, "control");
  m_pDebugToggle->setSkinPath("skins");
  m_pDebugToggle->loadSkin();
  m_pDebugToggle->setType(84);
  m_pDebugToggle->SetSize(m_pDebugToggle->GetBestSize());
  m_pDebugToggle->Move(10, 5);
  m_pDebugToggle->setTipFormat("Enable or disable some debug thing...", false);
  // The module's flag is an atomic the audio side reads: the button shows a copy and
  // every click stores the new state into the module.
  m_bDebugState = m_pModule->getDebugFlag();
  m_pDebugToggle->setPressed(m_bDebugState, false);
  // The button reports its clicks to this panel; this handler runs first and passes the
  // click on to OnDebugToggle.
  Bind(wxEVT_BUTTON, &qelModulePanel::OnDebugToggleState, this, XRCID("IDS_DEBUG_TOGGLE"));

  m_pDebugKnob = new qelFilmStripControl(this, wxID_ANY, wxPoint(800, 0), wxDefaultSize, wxBORDER_NONE,
                                         wxDefaultValidator, "control");
  m_pDebugKnob->m_fLog = -1.0f;
  m_pDebugKnob->setType(34);
  m_pDebugKnob->setTipFormat("Tweak adjust: %.4f", false);
  m_pDebugKnob->setSkinPath("skins");
  m_pDebugKnob->SetSize(m_pDebugKnob->GetBestSize());
  m_pDebugKnob->Move(5, 30);
  m_pDebugKnob->setValueAndDefault(1.0f);
  m_pDebugKnob->m_fLog = 9.0f;
  m_pDebugKnob->setMax(100.0f);
  m_pDebugKnob->setMin(0.01f);
  // The module's own value goes in last, once the range of 0.01 to 100 is set, and replaces the
  // 1.0 given above as value and default.
  m_pDebugKnob->setValue(m_pModule->getTweakAdjust());
  // Bound to both events, so the module follows the knob during a drag and also gets the value it
  // ends on.
  Bind(wxEVT_SCROLL_THUMBTRACK, &qelModulePanel::OnDebugKnob, this, m_pDebugKnob->GetId());
  Bind(wxEVT_SCROLL_CHANGED, &qelModulePanel::OnDebugKnob, this, m_pDebugKnob->GetId());
}

void qelModulePanel::OnDebugToggleState(wxCommandEvent& event) {
  if (m_pDebugToggle != nullptr && m_pModule != nullptr) m_pModule->setDebugFlag(m_pDebugToggle->m_bPressed);
  // Without Skip() the search for handlers would end here and OnDebugToggle() would not see the
  // click.
  event.Skip();
}

void qelModulePanel::OnDebugKnob(wxScrollEvent&) {
  if (m_pDebugKnob != nullptr && m_pModule != nullptr) m_pModule->setTweakAdjust(m_pDebugKnob->getValue());
}

void qelModulePanel::OnDebugToggle(wxCommandEvent&) { setParameterBool(qelParamCode::kPanelDebug, true, false); }

void qelModulePanel::OnEnableModule(wxCommandEvent&) {
  if (m_pModule == nullptr || m_pEnableButton == nullptr) return;
  m_pEngine->doSkipProcessing(true, false);
  m_pEngine->dontSkipProcessing();
  // This handler sets the module directly instead of going through setParameterBool(), so it
  // records the code itself. findParameterOfControl() relies on that to offer MIDI learn for the
  // enable switch.
  m_iLastParameterCode = qelParamCode::kModuleOn;
  m_pModule->setEnabled(m_pEnableButton->m_bPressed);
  OnModuleEnableChanged();
}

void qelModulePanel::OnButtonMonoStereo(wxCommandEvent& event) {
  if (m_pModule == nullptr) return;
  // The module's channel count decides, not the button's state: 1 goes to stereo, anything else to
  // mono. The button is then set to match by forceChannels().
  if (m_pModule->getChannels() == 1) {
    OnForceStereo(event);
  } else {
    OnForceMono(event);
  }
}

void qelModulePanel::forceChannels(int32_t channels) {
  if (m_pModule == nullptr) return;
  // The engine restarts with its short ramps, so the switch does not click.
  m_pEngine->doSkipProcessing(true, false);
  m_pEngine->dontSkipProcessing();
  m_pModule->setChannels(channels);
  // Pressed stands for stereo. The menu entries come through here as well, so the button follows a
  // choice made in the menu: forceChannels(1) leaves it up.
  if (m_pMonoStereoButton != nullptr) m_pMonoStereoButton->setPressed(channels == 2, false);
}

void qelModulePanel::OnForceMono(wxCommandEvent&) { forceChannels(1); }

void qelModulePanel::OnForceStereo(wxCommandEvent&) { forceChannels(2); }

void qelModulePanel::OnTweakButton(wxCommandEvent&) {
  // Only a click that leaves the button pressed opens the dialog; one that releases it does
  // nothing.
  if (m_pModule == nullptr || m_pTweakButton == nullptr || !m_pTweakButton->m_bPressed) return;
  if (m_pEngine->isFaceTweakAllowed()) m_pEngine->openModuleTweak(m_pModule);
}

void qelModulePanel::OnTweakMenu(wxCommandEvent&) {
  if (!offersTweak()) return;
  // The button shows as pressed while the dialog is open, even though it was opened from the menu.
  // Panels without that button on their face still get the dialog.
  if (m_pTweakButton != nullptr) m_pTweakButton->setPressed(true, false);
  // The dialog runs a nested loop that may rebuild the column and destroy this panel.
  wxWeakRef<qelModulePanel> self(this);
  m_pEngine->openModuleTweak(m_pModule);
  // self is tested first: if the panel was destroyed meanwhile, reading m_pTweakButton would
  // already touch freed memory.
  if (self && m_pTweakButton != nullptr) m_pTweakButton->setPressed(false, false);
}

wxMenu* qelModulePanel::buildContextMenu() {
  // Asking for the node first lets a skin without this menu return null quietly, where LoadMenu()
  // would log an error.
  if (m_pModule == nullptr || wxXmlResource::Get()->GetResourceNode("IDS_POPUP_ON_MODULE_FACE") == nullptr)
    return nullptr;
  wxMenu* menu = wxXmlResource::Get()->LoadMenu("IDS_POPUP_ON_MODULE_FACE");
  if (menu == nullptr) return nullptr;
  const int32_t mask = getFaceButtonsAllowed();
  const auto set = [menu](const char* name, bool enable) {
    // An entry the skin's menu leaves out is passed over, so a skin may offer fewer entries.
    if (wxMenuItem* item = menu->FindItem(XRCID(name))) item->Enable(enable);
  };
  const auto check = [menu](const char* name, bool on) {
    wxMenuItem* item = menu->FindItem(XRCID(name));
    if (item != nullptr && item->IsCheckable()) item->Check(on);
  };
  check("IDS_FORCE_MONO", m_pModule->getChannels() == 1);
  check("IDS_FORCE_STEREO", m_pModule->getChannels() == 2);
  set("IDS_TWEAK", offersTweak());
  set("IDS_LOAD_PRESET", (mask & qelFaceButtons::kLoad) != 0);
  set("IDS_SAVE_PRESET", (mask & qelFaceButtons::kSave) != 0);
  // Chain role 0 is an ordinary module. For any other role the two channel entries are greyed out,
  // though their check marks still show the present channel count.
  const bool ordinary = m_pModule->getChainRole() == 0;
  set("IDS_FORCE_MONO", ordinary);
  set("IDS_FORCE_STEREO", ordinary);
  return menu;
}

void qelModulePanel::showContextMenu() {
  if (wxMenu* menu = buildContextMenu()) qelPopupMenu::showPopupMenu(this, menu);
}

// Chain commands.

int32_t qelModulePanel::chooseModule(bool preselectCurrentCategory) {
  // -1 means that nothing is to be done, and every caller tests for it before acting. It also
  // covers a missing engine or chooser.
  if (m_pEngine == nullptr) return -1;
  std::vector<MODULE_CORE_INFO> cores;
  // A copy, because an entry may be marked unavailable below; the engine's own list must not
  // change with what the chain holds at the moment.
  if (const std::vector<MODULE_CORE_INFO>* list = m_pEngine->getModuleCoreList()) cores = *list;
  for (int32_t i = 0; i < m_pEngine->getModuleCount(); ++i) {
    // A chain role above 0 is taken as the sign of a splitter. One is enough to withdraw the
    // splitter from the choice, so the search stops at the first.
    if (m_pEngine->getModuleChainRole(i) <= 0) continue;
    QEL_LOG(QEL_LOG_STATUS, "Chain contains a splitter - remove that from GUI in Choose Module");
    for (MODULE_CORE_INFO& record : cores) {
      if (record.sname != "utl_splitter_merge") continue;
      QEL_LOG(QEL_LOG_STATUS, "Found splitter in vCores. Removing it.");
      // Marked rather than erased, so the other entries keep their positions in the list.
      record.available = false;
      break;
    }
    break;
  }
  int32_t category = QEL_CATEGORY_AMPS;
  if (preselectCurrentCategory && m_pModule != nullptr)
    category = m_pEngine->getModuleCoreCategory(m_pModule->getTypeName());
  std::vector<qelModuleCategory> categories;
  if (const std::vector<qelModuleCategory>* list = m_pEngine->getModuleCategories()) categories = *list;
  II_miscModuleChooser* chooser = qelModuleChooser();
  if (chooser == nullptr) return -1;
  // The chooser runs a nested event loop that may rebuild the column: a panel that is
  // gone afterwards acts on nothing.
  wxWeakRef<qelModulePanel> self(this);
  const int32_t chosen = chooser->chooseModule(this, categories, cores, category);
  // Turning the choice into -1 when the panel is gone stops the callers before they use m_pEngine
  // or m_pModule of a destroyed object.
  return self ? chosen : -1;
}

void qelModulePanel::postChainRequest(const char* xrcName, int32_t coreIndex) {
  if (qelGenericGUI* gui = getMainGUI()) gui->postModuleRequest(xrcName, m_pModule, coreIndex);
}

void qelModulePanel::OnInsertModuleLast(wxCommandEvent&) {
  // No module is needed here, since the end of the chain is a place of its own. The before, after
  // and replace commands are relative to this panel's module and give up without one.
  const int32_t index = chooseModule(false);
  if (index != -1) m_pEngine->insertModuleLast(index);
}

void qelModulePanel::OnInsertModuleBefore(wxCommandEvent&) {
  if (m_pModule == nullptr) return;
  const int32_t index = chooseModule(false);
  if (index != -1) postChainRequest("IDS_INSERT_MODULE_BEFORE_BY_MODULECORE_WITH_ID", index);
}

void qelModulePanel::OnInsertModuleAfter(wxCommandEvent&) {
  if (m_pModule == nullptr) return;
  const int32_t index = chooseModule(false);
  if (index != -1) postChainRequest("IDS_INSERT_MODULE_AFTER_BY_MODULECORE_WITH_ID", index);
}

void qelModulePanel::OnReplaceModule(wxCommandEvent&) {
  if (m_pModule == nullptr) return;
  const int32_t index = chooseModule(true);
  if (index != -1) postChainRequest("IDS_REPLACE_MODULE_BY_MODULECORE_WITH_ID", index);
}

void qelModulePanel::OnDeleteModule(wxCommandEvent&) {
  if (m_pModule == nullptr) return;
  // Deleting involves no module core, so the index is merely 0 here.
  postChainRequest("IDS_DELETE_MODULE_BY_MODULECORE", 0);
}

void qelModulePanel::OnDeleteAllModules(wxCommandEvent&) {
  qelGenericGUI* gui = getMainGUI();
  qelModulePanel* header = gui != nullptr ? gui->chainHeader() : nullptr;
  if (header == nullptr) return;
  // Only the chain header clears the preset. Any other panel queues the command for it, so the
  // clearing runs from the event loop after this handler has returned, not while it is still on
  // the stack.
  if (header == this) {
    QEL_LOG(QEL_LOG_STATUS, "Clearing preset...");
    m_pEngine->resetPreset();
    return;
  }
  wxCommandEvent request(wxEVT_MENU, XRCID("IDS_DELETE_ALL_MODULES"));
  request.SetEventObject(this);
  header->GetEventHandler()->AddPendingEvent(request);
}

// MIDI learn.

int32_t qelModulePanel::findParameterOfControl() {
  qelControl* control = qelControl::takeMenuControl();
  if (control == nullptr) return kNoCode;
  // Cleared before the replay, so that a code left by an earlier control is not taken for this
  // one's. If the last change had recorded code 12 and this control sets no parameter, the result
  // is kNoCode and not 12.
  m_iLastParameterCode = kNoCode;
  // The control replays its value as a user change: the panel's handler runs and its
  // parameter setter records the code.
  control->announceValue();
  if (m_iLastParameterCode == kNoCode) {
    qelMessage(kQelBoxOk, "%s", "This control cannot be mapped to a midi event.");
    return kNoCode;
  }
  return m_iLastParameterCode;
}

void qelModulePanel::OnMidiLearn(wxCommandEvent&) {
  // The control is replayed before the map opens, as its code is known only once its handler has
  // run.
  const int32_t code = findParameterOfControl();
  const int32_t index = m_pEngine->getModuleIndex(m_pModule);
  m_pEngine->openMidiMap(this, index, code);
}

void qelModulePanel::OnMidiClear(wxCommandEvent&) {
  const int32_t code = findParameterOfControl();
  const int32_t index = m_pEngine->getModuleIndex(m_pModule);
  // Fault mended: a control that maps to no parameter leaves the MIDI map alone.
  if (code == kNoCode) return;
  m_pEngine->setMidiMapping(index, code, -1, -1);
}
