#include "gui/panels/equaliser/fx_gr8_gui.h"

#include "gui/controls/qelControl.h"
#include "gui/panels/II_miscPanelDialogs.h"
#include "gui/panels/equaliser/qelEqualiserTexts.h"
#include "gui/panels/qelLiteralTip.h"
#include "gui/panels/qelPanelGuard.h"

namespace {
using B = qelPanelBinding;
constexpr B kRows[] = {
    B::knob("IDS_DB1", 12),
    B::knob("IDS_DB2", 16),
    B::knob("IDS_DB3", 65),
    B::knob("IDS_DB4", 78),
    B::knob("IDS_DB5", 84),
    B::knob("IDS_DB6", 90),
    B::knob("IDS_DB7", 96),
    B::knob("IDS_DB8", 102),
    B::custom("IDS_RESET1"),
    B::custom("IDS_RESET2"),
    B::custom("IDS_RESET3"),
    B::custom("IDS_RESET4"),
    B::custom("IDS_RESET5"),
    B::custom("IDS_RESET6"),
    B::custom("IDS_RESET7"),
    B::custom("IDS_RESET8"),
    B::custom("IDS_TWEAK1"),
    B::custom("IDS_TWEAK2"),
    B::custom("IDS_TWEAK3"),
    B::custom("IDS_TWEAK4"),
    B::custom("IDS_TWEAK5"),
    B::custom("IDS_TWEAK6"),
    B::custom("IDS_TWEAK7"),
    B::custom("IDS_TWEAK8")
};
constexpr qelPanelLayout kLayout{"fx_gr8", "IDS_FX_GR8_GUI", "fx_gr8_background.jpg", kRows, false};
constexpr int32_t kFrequencyCodes[] = {11, 15, 64, 77, 83, 89, 95, 101};
}  // namespace

fx_gr8_gui::fx_gr8_gui(wxWindow* parent, II_miscCoreAccess* module, II_miscNativeAccess* engine,
                       const wxPoint& position)
    : qelEffectPanel(parent, module, engine, position, kLayout) {
  for (int band = 0; band < kBands; ++band) {
    wrapGesture(kRows[band].xrcId, nullptr, [this, band] {
      // The tip names the gain that was sent, not one read back.
      if (qelControl* knob = member(band)) showTip(band, knob->getValue(), true);
    });
  }
}

void fx_gr8_gui::showTip(int band, float gain, bool now) {
  float frequency = 0.0f;
  getParameterFloat(kFrequencyCodes[band], &frequency);
  if (qelControl* knob = member(band)) knob->setTipFormat(qelLiteralTip(qelGraphicEqTip(gain, frequency)), now);
}

void fx_gr8_gui::OnReflectPresetOnGUI() {
  for (int band = 0; band < kBands; ++band) {
    qelControl* knob = member(band);
    // Each read starts from what the knob shows: a getter that writes nothing leaves it.
    float gain = knob != nullptr ? knob->getValue() : 0.0f;
    getParameterFloat(kRows[band].code, &gain);
    if (knob != nullptr) knob->setValue(gain);
    showTip(band, gain, true);
  }
}

void fx_gr8_gui::onCustomEvent(int row, wxEvent&) {
  if (row < 2 * kBands) {
    const int band = row - kBands;
    setParameterFloat(kRows[band].code, 0.0f, false);
    OnReflectPresetOnGUI();
    return;
  }
  const int band = row - 2 * kBands;
  if (m_pModule == nullptr) return;
  qelPanelGuard guard(*this);
  qelPanelDialogs().runFilterEditor(this, "Tweak", *m_pModule, band);
  // The tips show the band frequencies as the editor left them, if the panel is still there.
  if (guard.alive()) OnReflectPresetOnGUI();
}
