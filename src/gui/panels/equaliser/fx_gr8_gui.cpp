/*
 * Shows eight gain knobs whose tips combine gain and band frequency, and turns reset and tweak
 * clicks into changes on the same band. The band is worked out from a control's place in the
 * table, so table order and index arithmetic must stay in step. A reset, or an editor that closes
 * while the panel is alive, is followed by a refresh that rereads the gains and rebuilds the tips.
 */
#include "gui/panels/equaliser/fx_gr8_gui.h"

#include "engine/qelParamCodes.h"
#include "gui/controls/qelControl.h"
#include "gui/panels/II_miscPanelDialogs.h"
#include "gui/panels/equaliser/qelEqualiserTexts.h"
#include "gui/panels/qelLiteralTip.h"
#include "gui/panels/qelPanelGuard.h"
#include "gui/panels/qelPanelLayouts.h"

namespace {
using B = qelPanelBinding;
namespace pc = qelParamCode;
// Three runs of kBands rows: gains at 0 to 7, resets at 8 to 15, tweaks at 16 to 23.
constexpr B kRows[] = {
    B::knob("IDS_DB1", pc::kEqGain[0]),
    B::knob("IDS_DB2", pc::kEqGain[1]),
    B::knob("IDS_DB3", pc::kEqGain[2]),
    B::knob("IDS_DB4", pc::kEqGain[3]),
    B::knob("IDS_DB5", pc::kEqGain[4]),
    B::knob("IDS_DB6", pc::kEqGain[5]),
    B::knob("IDS_DB7", pc::kEqGain[6]),
    B::knob("IDS_DB8", pc::kEqGain[7]),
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
[[maybe_unused]] const bool kListed = qelListPanelLayouts(kLayout);
}  // namespace

fx_gr8_gui::fx_gr8_gui(wxWindow* parent, II_miscCoreAccess* module, II_miscNativeAccess* engine,
                       const wxPoint& position)
    : qelEffectPanel(parent, module, engine, position, kLayout) {
  for (int band = 0; band < kBands; ++band) {
    // The lambda copies band, because the loop variable is gone by the time a knob moves.
    wrapGesture(kRows[band].xrcId, nullptr, [this, band] {
      // The tip names the gain that was sent, not one read back.
      if (qelControl* knob = member(band)) showTip(band, knob->getValue(), true);
    });
  }
}

void fx_gr8_gui::showTip(int band, float gain, bool now) {
  // Stays 0 if the getter writes nothing; the tip then reads, say, 3.0 dB (0 Hz).
  float frequency = 0.0f;
  getParameterFloat(pc::kEqFrequency[band], &frequency);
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
    // Row 10, IDS_RESET3, gives 10 - 8 = band 2, and kRows[2] holds that band's gain code.
    const int band = row - kBands;
    setParameterFloat(kRows[band].code, 0.0f, false);
    OnReflectPresetOnGUI();
    return;
  }
  // Row 18, IDS_TWEAK3, gives 18 - 16 = band 2.
  const int band = row - 2 * kBands;
  if (m_pModule == nullptr) return;
  // Set up before the editor runs, since the panel may be gone when the call returns and its
  // members must then stay untouched.
  qelPanelGuard guard(*this);
  qelPanelDialogs().runFilterEditor(this, "Tweak", *m_pModule, band);
  // The tips show the band frequencies as the editor left them, if the panel is still there.
  if (guard.alive()) OnReflectPresetOnGUI();
}
