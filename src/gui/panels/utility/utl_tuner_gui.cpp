/*
 * Shows live tuning readings by polling the module from a timer and redrawing two pictures.
 * Creating the panel looks up the picture controls, copies their artwork as clean backgrounds and
 * starts the timer. Each tick reads note, cents and clarity, draws between the display's begin and
 * end calls, and then starts the next tick itself. The timer must be stopped before the panel goes
 * away.
 */
#include "gui/panels/utility/utl_tuner_gui.h"

#include "engine/qelParamCodes.h"
#include "framework/II_miscCoreAccess.h"
#include "framework/qelScopeLogger.h"
#include "gui/controls/pushbutton/qelPushButton.h"
#include "gui/controls/statics/qelStaticBitmap.h"
#include "gui/skin/qelBitmap.h"
#include "gui/panels/qelPanelLayouts.h"

namespace {
namespace pc = qelParamCode;

constexpr qelPanelBinding kRows[] = {
    qelShownCustom("IDS_A", pc::kTunerReference),
    qelPanelBinding::toggle("IDS_SILENCE", pc::kTunerSilence).quiet().startingAt(true),
    qelPanelBinding::toggle("IDS_NOISE", pc::kTunerNoise, qelSwitchSense::True).quiet().notReflected(),
    qelPanelBinding::lamp("IDS_GRAPH_BITMAP"),
    qelPanelBinding::lamp("IDS_STROBE_BITMAP"),
};
constexpr qelPanelLayout kLayout{"utl_tuner", "IDS_UTL_TUNER_GUI", "utl_tuner_background.jpg", kRows, false};
[[maybe_unused]] const bool kListed = qelListPanelLayouts(kLayout);

}  // namespace

utl_tuner_gui::utl_tuner_gui(wxWindow* parent, II_miscCoreAccess* module, II_miscNativeAccess* engine,
                             const wxPoint& position)
    : qelEffectPanel(parent, module, engine, position, kLayout) {
  // Bound by id before the timer exists, so its first tick already finds the handler.
  Bind(wxEVT_TIMER, &utl_tuner_gui::OnTimer, this, kTimerId);
}

utl_tuner_gui::~utl_tuner_gui() {
  // The timer is null if the panel was destroyed before its controls were created.
  if (m_pTimer) m_pTimer->Stop();
}

bool utl_tuner_gui::OnCreatePanelAndControls() {
  QEL_SCOPE("utl_tuner_gui::OnCreatePanelAndControls");
  const bool loaded = qelEffectPanel::OnCreatePanelAndControls();
  // The lookup follows the base class call that creates the controls. A missing control or one of
  // another type gives null, which the drawing code checks for.
  m_pGraph = dynamic_cast<qelStaticBitmap*>(member("IDS_GRAPH_BITMAP"));
  if (m_pGraph != nullptr && m_pGraph->m_pPicture) {
    // A copy of its own, so drawing the scale leaves the control's picture as it was.
    m_pGraphBackground = std::make_unique<qelBitmap>(*m_pGraph->m_pPicture);
    qelTunerDisplay::drawScale(*m_pGraphBackground);
  }
  m_pStrobe = dynamic_cast<qelStaticBitmap*>(member("IDS_STROBE_BITMAP"));
  if (m_pStrobe != nullptr && m_pStrobe->m_pPicture)
    m_pStrobeBackground = std::make_unique<qelBitmap>(*m_pStrobe->m_pPicture);
  m_pTimer = std::make_unique<wxTimer>(this, kTimerId);
  startTimer(*m_pTimer, 100, true, "TessaronUlmar/utl_tuner_gui");
  return loaded;
}

void utl_tuner_gui::OnReflectPresetOnGUI() {
  qelEffectPanel::OnReflectPresetOnGUI();
  // The row is marked as not reflected, so the button is put back to released by hand after a
  // preset is shown.
  if (qelPushButton* noise = button("IDS_NOISE")) noise->setPressed(false, false);
}

void utl_tuner_gui::onCustomEvent(int row, wxEvent&) {
  // The reference pitch moves in whole hertz within the knob's range.
  sendWholeValue(row, false);
}

// Writes the note number to one parameter and reads the text from another, so the write must come
// directly before the read.
wxString utl_tuner_gui::noteName(int32_t note) {
  setParameterInt(pc::kTunerTextNote, note, false);
  wxString name;
  getParameterString(pc::kTunerText, &name);
  return name;
}

void utl_tuner_gui::OnTimer(wxTimerEvent&) {
  if (m_pModule == nullptr || !m_pModule->isActive()) {
    // Starting the timer again even while idle matters: it is one-shot, and without this the
    // display would never resume.
    m_pTimer->Start(1000, wxTIMER_ONE_SHOT);
    return;
  }
  int32_t note = 0;
  float cents = 0.0f, clarity = 0.0f;
  getParameterInt(pc::kTunerNote, &note);
  getParameterFloat(pc::kTunerCents, &cents);
  getParameterFloat(pc::kTunerClarity, &clarity);
  m_display.begin(note, cents, clarity);
  auto name = [this](int32_t n) { return noteName(n); };
  if (m_pGraph != nullptr && m_pGraph->m_pComposition) {
    m_display.drawDial(*m_pGraph->m_pComposition, m_pGraphBackground.get(), name);
    m_pGraph->Refresh(false);
    m_pGraph->Update();
  }
  if (m_pStrobe != nullptr && m_pStrobe->m_pComposition) {
    m_display.drawStrobe(*m_pStrobe->m_pComposition, m_pStrobeBackground.get(), name);
    m_pStrobe->Refresh(false);
    m_pStrobe->Update();
  }
  m_display.end();
  // Started only after drawing, so a slow redraw delays the next tick instead of letting ticks
  // pile up.
  m_pTimer->Start(100, wxTIMER_ONE_SHOT);
}
