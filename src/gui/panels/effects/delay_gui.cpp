/*
 * Builds the delay panel on qelEffectPanel and adds a tip text to the delay knob and special
 * handling for the tap button. Control creation runs in the base class first, then the controls
 * that a "delay2" module does not use are removed. Refreshes release the tap button and renew the
 * tip from the knob's value.
 */
#include "gui/panels/effects/delay_gui.h"

#include "engine/qelParamCodes.h"
#include "framework/II_miscCoreAccess.h"
#include "gui/controls/pushbutton/qelPushButton.h"
#include "gui/controls/qelControl.h"
#include "gui/panels/effects/qelEffectTexts.h"
#include "gui/panels/qelLiteralTip.h"
#include "gui/panels/qelPanelLayouts.h"

#include <wx/xrc/xmlres.h>

#include <cstring>

namespace {
using B = qelPanelBinding;
namespace pc = qelParamCode;
constexpr B kRows[] = {
    B::knob("IDS_DELAY", pc::kDelayMs), B::knob("IDS_TAP_DIRECT", pc::kDirectTap),
    B::knob("IDS_TAP1", pc::kTap1),     B::knob("IDS_TAP2", pc::kTap2),
    B::knob("IDS_TAP3", pc::kTap3),     B::knob("IDS_FEEDBACK", pc::kFeedback),
    B::knob("IDS_DEPTH", pc::kDepth),   B::knob("IDS_MIX", pc::kMix),
    B::toggle("IDS_TAP", pc::kTapTempo, qelSwitchSense::True).quiet().notReflected(),
};
constexpr qelPanelLayout kLayout{"delay2", "IDS_DELAY_GUI", "delay_background.jpg", kRows, false};
[[maybe_unused]] const bool kListed = qelListPanelLayouts(kLayout);
}  // namespace

delay_gui::delay_gui(wxWindow* parent, II_miscCoreAccess* module, II_miscNativeAccess* engine,
                     const wxPoint& position)
    : qelEffectPanel(parent, module, engine, position, kLayout,
                     {"IDS_DELAY", "IDS_TAP_DIRECT", "IDS_TAP1", "IDS_TAP2", "IDS_TAP3", "IDS_FEEDBACK", "IDS_MIX",
                      "IDS_DEPTH"}) {
  // The gesture callback passes true for now, while a refresh passes false.
  wrapGesture("IDS_DELAY", nullptr, [this] { showDelayTip(true); });
}

bool delay_gui::OnCreatePanelAndControls() {
  // The base call comes first because the lookups below need the controls it creates.
  const bool loaded = qelEffectPanel::OnCreatePanelAndControls();
  // The tap goes off when the mouse button is released, or at the next refresh; never by a timer.
  if (qelControl* tap = member("IDS_TAP")) tap->m_iReleaseDelay = -1;
  // The handle test keeps the window searches away from a panel whose window was not created.
  if (m_pModule != nullptr && std::strcmp(m_pModule->getTypeName(), "delay2") == 0 && GetHandle() != nullptr) {
    // The two-tap module has no taps 2 and 3: their knobs and captions go.
    dropControl("IDS_TAP3");
    if (wxWindow* label = FindWindow(XRCID("ID_QELSTATICTEXT4"))) label->Destroy();
    dropControl("IDS_TAP2");
    if (wxWindow* label = FindWindow(XRCID("ID_QELSTATICTEXT3"))) label->Destroy();
  }
  // Runs for both module types; after a removal it lets the remaining controls take up their new
  // places.
  if (GetHandle() != nullptr) Layout();
  return loaded;
}

void delay_gui::OnReflectPresetOnGUI() {
  qelEffectPanel::OnReflectPresetOnGUI();
  // The tap row is marked notReflected, so the button is released here by hand.
  if (qelPushButton* tap = button("IDS_TAP")) tap->setPressed(false, false);
  showDelayTip(false);
}

// Reads the knob's current value, so in a refresh it has to follow the base call.
void delay_gui::showDelayTip(bool now) {
  qelControl* knob = member("IDS_DELAY");
  if (knob == nullptr) return;
  knob->setTipFormat(qelLiteralTip(qelDelayTipText(knob->getValue())), now);
}
