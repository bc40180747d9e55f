/*
 * Runs the panel from a one-shot timer that each tick starts again. A tick shows the four gate
 * gains on the meters, refreshes the panel while the learn button is pressed and, for an active
 * module, greys or enables the controls by the settling flag. m_bTimerBusy is set while a tick
 * works, so a nested tick only starts the timer again and returns.
 */
#include "gui/panels/effects/fx_noisegate_gui.h"

#include "engine/qelParamCodes.h"
#include "framework/II_miscCoreAccess.h"
#include "gui/controls/pushbutton/qelPushButton.h"
#include "gui/controls/qelControl.h"
#include "gui/panels/qelPanelReadings.h"
#include "gui/panels/qelPanelLayouts.h"

namespace {
using B = qelPanelBinding;
namespace pc = qelParamCode;
constexpr B kRows[] = {
    B::knob("IDS_RANGE", pc::kGateRange),
    B::knob("IDS_THRESHOLD1", pc::kThreshold1),
    B::knob("IDS_THRESHOLD2", pc::kThreshold2),
    B::knob("IDS_THRESHOLD3", pc::kThreshold3),
    B::knob("IDS_THRESHOLD4", pc::kThreshold4),
    B::knob("IDS_FREQ", pc::kGateFrequency).quiet(),
    B::toggle("IDS_LEARN", pc::kGateLearn).quiet().startingAt(true),
    B::knob("IDS_DB2", pc::kGateBand2Db),
    B::knob("IDS_DB3", pc::kGateBand3Db),
    B::knob("IDS_DB4", pc::kGateBand4Db),
    B::lamp("IDS_LEVEL1"),
    B::lamp("IDS_LEVEL2"),
    B::lamp("IDS_LEVEL3"),
    B::lamp("IDS_LEVEL4"),
};
constexpr qelPanelLayout kLayout{"fx_noisegate", "IDS_FX_NOISEGATE_GUI", "fx_noisegate_background.jpg", kRows, false};
[[maybe_unused]] const bool kListed = qelListPanelLayouts(kLayout);
// Band n is at index n - 1.
const char* const kLevels[] = {"IDS_LEVEL1", "IDS_LEVEL2", "IDS_LEVEL3", "IDS_LEVEL4"};
// Greyed out while the module settles; the gate frequency stays adjustable.
const char* const kSettling[] = {"IDS_RANGE",      "IDS_LEARN",      "IDS_LEVEL1",     "IDS_LEVEL2", "IDS_LEVEL3",
                                 "IDS_LEVEL4",     "IDS_THRESHOLD1", "IDS_THRESHOLD2", "IDS_THRESHOLD3",
                                 "IDS_THRESHOLD4", "IDS_DB2",        "IDS_DB3",        "IDS_DB4"};
}  // namespace

fx_noisegate_gui::fx_noisegate_gui(wxWindow* parent, II_miscCoreAccess* module, II_miscNativeAccess* engine,
                                   const wxPoint& position)
    : qelEffectPanel(parent, module, engine, position, kLayout,
                     {"IDS_RANGE", "IDS_LEARN", "IDS_THRESHOLD1", "IDS_THRESHOLD2", "IDS_THRESHOLD3", "IDS_THRESHOLD4",
                      "IDS_FREQ", "IDS_DB2", "IDS_DB3", "IDS_DB4"}),
      m_pTimer(std::make_unique<wxTimer>(this, kTimerId)) {
  Bind(wxEVT_TIMER, &fx_noisegate_gui::OnTimer, this, kTimerId);
  startTimer(*m_pTimer, 100, true, "TessaronUlmar/fx_noisegate_gui");
}

// Destroying the timer stops it, so no further tick is sent to a panel that is being torn down.
fx_noisegate_gui::~fx_noisegate_gui() { m_pTimer.reset(); }

void fx_noisegate_gui::OnTimer(wxTimerEvent&) {
  m_pTimer->Stop();
  // The first meter stands for the whole set: until it exists there is nothing to show, and the
  // tick just tries again in 100 ms.
  if (member("IDS_LEVEL1") == nullptr || m_bTimerBusy) {
    m_pTimer->Start(100, wxTIMER_ONE_SHOT);
    return;
  }
  m_bTimerBusy = true;
  const bool active = m_pModule != nullptr && m_pModule->isActive();
  for (int n = 1; n <= 4; ++n) {
    // Stays 1.0 if the getter writes nothing.
    float gain = 1.0f;
    // The four gain codes must be consecutive: n = 3 reads kGateGain1 + 2 and feeds "IDS_LEVEL3".
    getParameterFloat(pc::kGateGain1 + n - 1, &gain);
    qelControl* meter = member(kLevels[n - 1]);
    if (meter == nullptr) continue;
    meter->setValue(qelGateBandFraction(gain, active));
    // Update paints the pending change at once instead of waiting for the event loop; a greyed
    // meter is left to the normal repaint.
    if (meter->IsThisEnabled()) meter->Update();
  }
  const qelPushButton* learn = button("IDS_LEARN");
  // The learn request was answered: show the thresholds and range it found.
  if (learn != nullptr && learn->m_bPressed) OnReflectPresetOnGUI();
  // With an inactive module the flag is not read and the controls keep their present enabled
  // state.
  if (active) {
    // The module writes the settling flag though its getter may report no success.
    bool settling = false;
    getParameterBool(pc::kGateBusy, &settling);
    // Only a change is applied: enabling recomposes the control, and ten ticks a second
    // would redraw thirteen controls for nothing.
    for (const char* id : kSettling) {
      qelControl* control = member(id);
      // Enabled equal to settling is the mismatch. When settling turns true, an enabled control
      // gets Enable(false); on the next tick false differs from true and nothing is done.
      if (control != nullptr && control->IsThisEnabled() == settling) control->Enable(!settling);
    }
  }
  // Started last, so the 100 ms count from the end of the work and slow ticks do not pile up.
  m_pTimer->Start(100, wxTIMER_ONE_SHOT);
  m_bTimerBusy = false;
}
