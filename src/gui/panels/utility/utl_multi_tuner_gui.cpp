#include "gui/panels/utility/utl_multi_tuner_gui.h"

#include "engine/qelParamCodes.h"
#include "framework/II_miscCoreAccess.h"
#include "framework/qelScopeLogger.h"
#include "gui/controls/pushbutton/qelPushButton.h"
#include "gui/controls/statics/qelStaticBitmap.h"
#include "gui/controls/statics/qelStaticText.h"
#include "gui/panels/utility/qelTunerNotes.h"
#include "gui/skin/qelBitmap.h"
#include "gui/panels/qelPanelLayouts.h"

#include <wx/xrc/xmlres.h>

#include <string>

namespace {
namespace pc = qelParamCode;

constexpr qelPanelBinding kRows[] = {
    qelShownCustom("IDS_A", pc::kTunerReference),
    qelPanelBinding::toggle("IDS_SILENCE", pc::kTunerSilence).quiet().startingAt(true),
    qelPanelBinding::toggle("IDS_NOISE", pc::kTunerNoise, qelSwitchSense::True).quiet().notReflected(),
    qelPanelBinding::custom("IDS_UP_1"),   qelPanelBinding::custom("IDS_DOWN_1"),
    qelPanelBinding::custom("IDS_UP_2"),   qelPanelBinding::custom("IDS_DOWN_2"),
    qelPanelBinding::custom("IDS_UP_3"),   qelPanelBinding::custom("IDS_DOWN_3"),
    qelPanelBinding::custom("IDS_UP_4"),   qelPanelBinding::custom("IDS_DOWN_4"),
    qelPanelBinding::custom("IDS_UP_5"),   qelPanelBinding::custom("IDS_DOWN_5"),
    qelPanelBinding::custom("IDS_UP_6"),   qelPanelBinding::custom("IDS_DOWN_6"),
    qelPanelBinding::lamp("IDS_STROBE_BITMAP_1"), qelPanelBinding::lamp("IDS_STROBE_BITMAP_2"),
    qelPanelBinding::lamp("IDS_STROBE_BITMAP_3"), qelPanelBinding::lamp("IDS_STROBE_BITMAP_4"),
    qelPanelBinding::lamp("IDS_STROBE_BITMAP_5"), qelPanelBinding::lamp("IDS_STROBE_BITMAP_6"),
    qelPanelBinding::label("IDS_SAY_1"),       qelPanelBinding::label("IDS_SAY_2"),
    qelPanelBinding::label("IDS_SAY_3"),       qelPanelBinding::label("IDS_SAY_4"),
    qelPanelBinding::label("IDS_SAY_5"),       qelPanelBinding::label("IDS_SAY_6"),
    qelPanelBinding::label("IDS_SAY_CENTS_1"), qelPanelBinding::label("IDS_SAY_CENTS_2"),
    qelPanelBinding::label("IDS_SAY_CENTS_3"), qelPanelBinding::label("IDS_SAY_CENTS_4"),
    qelPanelBinding::label("IDS_SAY_CENTS_5"), qelPanelBinding::label("IDS_SAY_CENTS_6"),
};
constexpr qelPanelLayout kLayout{"utl_multi_tuner", "IDS_UTL_MULTI_TUNER_GUI", "utl_multi_tuner_background.jpg",
                                 kRows, false};
[[maybe_unused]] const bool kListed = qelListPanelLayouts(kLayout);
constexpr int kFirstStepRow = 3;

std::string numbered(const char* stem, int k) { return stem + std::to_string(k); }

}  // namespace

utl_multi_tuner_gui::utl_multi_tuner_gui(wxWindow* parent, II_miscCoreAccess* module, II_miscNativeAccess* engine,
                                         const wxPoint& position)
    : qelEffectPanel(parent, module, engine, position, kLayout) {
  Bind(wxEVT_TIMER, &utl_multi_tuner_gui::OnTimer, this, kTimerId);
}

utl_multi_tuner_gui::~utl_multi_tuner_gui() {
  if (m_pTimer) m_pTimer->Stop();
}

bool utl_multi_tuner_gui::OnCreatePanelAndControls() {
  QEL_SCOPE("utl_multi_tuner_gui::OnCreatePanelAndControls");
  const bool loaded = qelEffectPanel::OnCreatePanelAndControls();
  for (int i = 0; i < kStrings; ++i) {
    m_pStrobe[i] = dynamic_cast<qelStaticBitmap*>(member(numbered("IDS_STROBE_BITMAP_", i + 1).c_str()));
    if (m_pStrobe[i] != nullptr && m_pStrobe[i]->m_pPicture)
      m_pStrobeBackground[i] = std::make_unique<qelBitmap>(*m_pStrobe[i]->m_pPicture);
    m_pSayCents[i] = dynamic_cast<qelStaticText*>(member(numbered("IDS_SAY_CENTS_", i + 1).c_str()));
  }
  m_pTimer = std::make_unique<wxTimer>(this, kTimerId);
  startTimer(*m_pTimer, 100, true, "TessaronUlmar/utl_multi_tuner_gui");
  return loaded;
}

void utl_multi_tuner_gui::OnReflectPresetOnGUI() {
  qelEffectPanel::OnReflectPresetOnGUI();
  for (int k = 1; k <= kStrings; ++k) {
    wxString name;
    getParameterString(pc::kStringNote[k - 1], &name);
    if (auto* say = dynamic_cast<qelStaticText*>(member(numbered("IDS_SAY_", k).c_str()))) say->setLabel(name);
  }
}

void utl_multi_tuner_gui::onCustomEvent(int row, wxEvent&) {
  if (row == 0) {
    // The reference pitch moves in whole hertz within the knob's range.
    sendWholeValue(row, false);
    return;
  }
  const int step = row - kFirstStepRow;  // up 1, down 1, up 2, ...
  if (step >= 0 && step < 2 * kStrings) stepNote(step / 2 + 1, step % 2 == 0 ? 1 : -1);
}

void utl_multi_tuner_gui::stepNote(int string, int step) {
  if (string < 1 || string > kStrings) return;  // no such string
  const int32_t code = pc::kStringNote[string - 1];
  int32_t note = 0;
  getParameterInt(code, &note);
  // The module stores any number; the panel keeps to the notes of its table.
  setParameterInt(code, qelStepTunerNote(note, step), false);
  OnReflectPresetOnGUI();
}

void utl_multi_tuner_gui::OnTimer(wxTimerEvent&) {
  if (m_pModule == nullptr || !m_pModule->isActive()) {
    m_pTimer->Start(1000, wxTIMER_ONE_SHOT);
    return;
  }
  for (int i = 0; i < kStrings; ++i) {
    float cents = 0.0f, clarity = 0.0f;
    getParameterFloat(pc::kStringCents[i], &cents);
    getParameterFloat(pc::kStringClarity[i], &clarity);
    qelStaticBitmap* strobe = m_pStrobe[i];
    if (strobe == nullptr || !strobe->m_pComposition) continue;
    m_rows[i].draw(*strobe->m_pComposition, m_pStrobeBackground[i].get(), cents, clarity);
    if (m_pSayCents[i] != nullptr) m_pSayCents[i]->setLabel(qelStrobeRow::readout(cents, clarity));
    strobe->Refresh(false);
    strobe->Update();
  }
  m_pTimer->Start(100, wxTIMER_ONE_SHOT);
}
