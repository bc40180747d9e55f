#pragma once

// The four-band noise gate's face: range, band thresholds, band levels and the gate
// frequency on knobs, a learn button and four band meters. A one-shot timer (id 100,
// every 100 ms) shows how far each band is closed, shows what a learn request found,
// and greys the panel out (all but the frequency) while the module settles.

#include "gui/panels/qelEffectPanel.h"

#include <wx/timer.h>

#include <memory>

class fx_noisegate_gui : public qelEffectPanel {
 public:
  static constexpr int kTimerId = 100;

  fx_noisegate_gui(wxWindow* parent, II_miscCoreAccess* module, II_miscNativeAccess* engine, const wxPoint& position);
  ~fx_noisegate_gui() override;

  void OnTimer(wxTimerEvent& event);
  wxTimer* timer() const { return m_pTimer.get(); }

 private:
  bool m_bTimerBusy = false;
  std::unique_ptr<wxTimer> m_pTimer;
};
