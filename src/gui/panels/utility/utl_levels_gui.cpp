#include "gui/panels/utility/utl_levels_gui.h"

#include "engine/qelParamCodes.h"
#include "gui/controls/pushbutton/qelPushButton.h"
#include "gui/controls/qelControl.h"
#include "gui/panels/qelPanelLayouts.h"

namespace {
namespace pc = qelParamCode;

constexpr qelPanelBinding kRows[] = {
    qelPanelBinding::knob("IDS_LEVEL_ADJUST", pc::kLevelAdjust),
    qelPanelBinding::lamp("IDS_LEFT"),
    qelPanelBinding::lamp("IDS_RIGHT"),
    qelPanelBinding::custom("IDS_LEARN"),
};
constexpr qelPanelLayout kLayout{"utl_levels", "IDS_UTL_LEVELS_GUI", "utl_levels_background.jpg", kRows, false};
[[maybe_unused]] const bool kListed = qelListPanelLayouts(kLayout);
}  // namespace

utl_levels_gui::utl_levels_gui(wxWindow* parent, II_miscCoreAccess* module, II_miscNativeAccess* engine,
                               const wxPoint& position)
    : utl_levels_gui(parent, module, engine, position, kLayout, false, "TessaronUlmar/utl_levels_gui") {}

utl_levels_gui::utl_levels_gui(wxWindow* parent, II_miscCoreAccess* module, II_miscNativeAccess* engine,
                               const wxPoint& position, const qelPanelLayout& layout, bool stereo, const char* source)
    : qelEffectPanel(parent, module, engine, position, layout), m_bStereo(stereo), m_pSource(source) {
  Bind(wxEVT_TIMER, &utl_levels_gui::OnTimer, this, kTimerId);
  // A level knob moved by hand ends learning before its value goes out.
  wrapGesture("IDS_LEVEL_ADJUST", [this] { cancelLearning(); }, nullptr);
  if (m_bStereo) wrapGesture("IDS_LEVEL_ADJUST2", [this] { cancelLearning(); }, nullptr);
}

utl_levels_gui::~utl_levels_gui() {
  if (m_pTimer) m_pTimer->Stop();
}

bool utl_levels_gui::OnCreatePanelAndControls() {
  const bool loaded = qelEffectPanel::OnCreatePanelAndControls();
  m_pTimer = std::make_unique<wxTimer>(this, kTimerId);
  startTimer(*m_pTimer, 100, false, m_pSource);
  return loaded;
}

void utl_levels_gui::cancelLearning() {
  m_learn.cancel();
  if (qelPushButton* learn = button("IDS_LEARN")) learn->setPressed(false, false);
}

void utl_levels_gui::onCustomEvent(int, wxEvent&) {
  qelPushButton* learn = button("IDS_LEARN");
  if (learn == nullptr) return;
  // The module measures its peak afresh from the press on.
  if (m_learn.click(learn->m_bPressed)) setParameterBool(pc::kLevelResetPeak, true, false);
}

void utl_levels_gui::OnTimer(wxTimerEvent&) {
  qelControl* adjust = member("IDS_LEVEL_ADJUST");
  if (adjust == nullptr) return;
  float level = 0.0f;
  getParameterFloat(pc::kLevelMeterLeft, &level);
  if (qelControl* left = member("IDS_LEFT")) {
    left->setValue(level);
    left->Update();
  }
  getParameterFloat(pc::kLevelMeterRight, &level);
  if (qelControl* right = member("IDS_RIGHT")) {
    right->setValue(level);
    right->Update();
  }
  switch (m_learn.tick()) {
    case qelLevelLearn::Tick::Release:
      if (qelPushButton* learn = button("IDS_LEARN")) learn->setPressed(false, false);
      return;
    case qelLevelLearn::Tick::Learn:
      learnStep();
      return;
    default:
      return;
  }
}

void utl_levels_gui::learnStep() {
  float peak = 0.0f;
  getParameterFloat(pc::kLevelPeakLeft, &peak);
  float adjust = 0.0f;
  // Without a peak since the press (silence) the adjust stays where it is.
  const bool first = qelLevelLearn::adjustFromPeak(peak, &adjust);
  float adjust2 = 0.0f;
  bool second = false;
  if (m_bStereo) {
    float peak2 = 0.0f;
    getParameterFloat(pc::kLevelPeakRight, &peak2);
    second = qelLevelLearn::adjustFromPeak(peak2, &adjust2);
  }
  qelControl* knob = member("IDS_LEVEL_ADJUST");
  qelControl* knob2 = member("IDS_LEVEL_ADJUST2");
  if (first && knob != nullptr) knob->setValue(adjust);
  if (second && knob2 != nullptr) knob2->setValue(adjust2);
  if (first) setParameterFloat(pc::kLevelAdjust, adjust, false);
  if (second) setParameterFloat(pc::kLevelAdjustRight, adjust2, false);
}
